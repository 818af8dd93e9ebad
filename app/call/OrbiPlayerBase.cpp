/*
 * Finds or makes the shared player and passes its reports on to two replaceable actions. SetAction
 * stores them on the main thread while the handlers read them on the reporting thread, so
 * actionsLock_ guards both.
 */
#include "call/OrbiPlayerBase.h"

#include "call/DesktopOrbiPlayer.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace {
const engine::ComponentRegistration<OrbiPlayerBase> kRegistration("OrbiPlayerBase");
}  // namespace

// The desktop build's player is DesktopOrbiPlayer; a device build names its own here.
OrbiPlayerBase* OrbiPlayerBase::Instance() {
    // The handle tests false once its player is gone, so the search runs again then.
    if (!singleton) singleton = engine::FindObjectOfType<OrbiPlayerBase>();
    if (!singleton) singleton = &DesktopOrbiPlayer::Instance();
    return singleton.Get();
}

void OrbiPlayerBase::SetAction(LoadedAction loadedAction, ResultAction resultAction) {
    std::lock_guard lock(actionsLock_);
    resultLoadedAction = std::move(loadedAction);
    this->resultAction = std::move(resultAction);
}

// The action is copied under the lock and called after it is released, so it may itself call
// SetAction without deadlock. An action already copied can still run after SetAction has replaced
// it.
void OrbiPlayerBase::OnLoadedResult(const ResultOrbiLoadedEventArgs& args) {
    LoadedAction action;
    {
        std::lock_guard lock(actionsLock_);
        action = resultLoadedAction;
    }
    if (action) action(args);
}

void OrbiPlayerBase::OnResult(const ResultOrbiEventArgs& args) {
    ResultAction action;
    {
        std::lock_guard lock(actionsLock_);
        action = resultAction;
    }
    if (action) action(args);
}
