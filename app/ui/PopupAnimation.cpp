/*
 * Starts an animator state forwards or backwards by setting the direction parameter first and then
 * playing from a fixed point; Close reports whether a closing run began.
 */
#include "ui/PopupAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace PopupAnimation {
namespace {
bool CanPlay(const engine::Animator* anim, std::string_view state) {
    return anim && anim->Definition() && anim->Definition()->FindState(state);
}
}  // namespace

void Open(engine::Animator* anim, std::string_view state) {
    if (!CanPlay(anim, state)) return;
    anim->SetEnabled(true);
    anim->SetFloat(kDirection, 1);
    anim->Play(state, -1, kOpenFrom);
}

bool Close(engine::Animator* anim, std::string_view state) {
    // A disabled or inactive animator would never reach its end event, so false tells the caller
    // to finish by itself.
    if (!CanPlay(anim, state) || !anim->IsActiveAndEnabled()) {
        if (anim) engine::log::Warning("\"{0}\" cannot play its closing \"{1}\"; it closes at once", anim->Name(), state);
        return false;
    }
    anim->SetFloat(kDirection, -1);
    anim->Play(state, -1, kCloseFrom);
    return true;
}

}  // namespace PopupAnimation
