/*
 * Plays a keyframed clip on the component's object and the children its tracks name. Play takes
 * hold of the clip and resolves every track to a target; Advance, driven by the system that
 * OnEnable joins, then moves the time on and writes the sampled values. The target list runs
 * parallel to the bound clip's tracks, so both must come from the same Play.
 */
#include "engine/anim/Animation.h"

#include "AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace engine {
namespace {

const ComponentRegistration<Animation> kAnimation("Animation", [](TypeBuilder<Animation>& type) {
    type.Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("loop", &Animation::loop);
});

}  // namespace

void Animation::Play() {
    if (!clip) {
        log::Error("Animation on \"{0}\" has no clip to play", Name());
        return;
    }
    // Playback reads bound_ from here on, so assigning another `clip` has no effect until the next
    // Play.
    bound_ = clip;
    playing_ = true;
    time_ = 0;
    playFrame_ = engine::Time::FrameCount();
    BindTargets();
}

void Animation::Stop() {
    playing_ = false;
    time_ = 0;
}

void Animation::BindTargets() {
    targets_.clear();
    for (const ClipTrack& track : bound_->Tracks()) {
        GameObject* target = track.path.empty() ? &GetGameObject() : GetGameObject().FindChild(track.path);
        if (!target) {
            log::Warning("Animation on \"{0}\", clip \"{1}\": no object \"{2}\" for its {3} track", Name(),
                         bound_->Name(), track.path, ClipPropertyName(track.property));
        } else if (track.property == ClipProperty::Sprite && !target->GetComponent<SpriteRenderer>()) {
            log::Warning("Animation on \"{0}\", clip \"{1}\": the object \"{2}\" has no SpriteRenderer for its sprite track",
                         Name(), bound_->Name(), track.path);
            target = nullptr;
        }
        // A track without a usable target still gets an entry, because ApplyPose pairs targets_[i]
        // with tracks[i].
        targets_.emplace_back(target);
    }
}

void Animation::Advance(float deltaSeconds) {
    if (!playing_) return;
    // The frame that called Play shows the clip at time 0; its delta covers time from before the
    // start.
    if (engine::Time::FrameCount() != playFrame_) time_ += deltaSeconds;
    const float length = bound_->Length();
    if (time_ >= length) {
        if (loop) {
            // Keeps the overshoot: with a length of 2 seconds, a time of 2.5 goes on at 0.5.
            time_ = std::fmod(time_, length);
        } else {
            // Stops exactly on the end, and the call below still applies that last pose.
            time_ = length;
            playing_ = false;
        }
    }
    ApplyPose();
}

void Animation::ApplyPose() {
    const std::vector<ClipTrack>& tracks = bound_->Tracks();
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        GameObject* target = targets_[i].Get();
        if (!target) continue;
        const ClipTrack& track = tracks[i];
        Transform& transform = target->GetTransform();
        switch (track.property) {
            case ClipProperty::Position: transform.SetLocalPosition(track.Sample(time_)); break;
            case ClipProperty::Rotation: transform.SetLocalEulerAngles(track.Sample(time_)); break;
            case ClipProperty::Scale: transform.SetLocalScale(track.Sample(time_)); break;
            case ClipProperty::Sprite:
                if (const ClipSpriteKey* key = track.SpriteAt(time_))
                    if (auto* renderer = target->GetComponent<SpriteRenderer>()) renderer->sprite = key->sprite;
                break;
        }
    }
}

void Animation::OnEnable() {
    auto system = detail::AnimatorSystem::ForCurrentEngine();
    system->Add(*this);
    system_ = system;
    if (playAutomatically) Play();
}

void Animation::OnDisable() {
    // The system is held weakly, so there is nothing to leave when it went away first.
    if (auto system = system_.lock()) system->Remove(*this);
    system_.reset();
}

}  // namespace engine
