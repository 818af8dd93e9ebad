#pragma once
// Plays one clip on its object and its descendants. Registered as "Animation" (fields "clip",
// "playAutomatically", "loop").
//
// Play() starts the clip at 0; the clip's time moves from the next frame on, by each frame's
// scaled delta, in the frame's animation step while the component is enabled and active (so
// Time() after k frames equals the scaled time those frames took, like a routine's
// WaitSeconds started at the same moment). Each step applies the pose at the new time: the
// tracks' local positions, rotations and scales and the sprites of their targets'
// SpriteRenderers. At the clip's end it stops and holds the last pose, unless `loop` is set,
// which wraps the time around. A player with `playAutomatically` plays each time it is
// enabled. Targets are looked up by path at every Play; a missing one is logged and skipped.
// Main thread only.
#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
class AnimatorSystem;
}

class Animation : public Component {
public:
    std::shared_ptr<const AnimationClip> clip;
    bool playAutomatically = false;
    bool loop = false;  // read at every step

    // Starts the clip from its beginning (again, if it plays). Without a clip: logged, nothing
    // plays.
    void Play();
    // Stops and rewinds; the objects keep the pose they have.
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds into the clip: 0 before Play and after Stop, the clip's length once it has ended.
    float Time() const { return time_; }
    const AnimationClip* Clip() const { return clip.get(); }

    // One animation step of `deltaSeconds` (the engine's pump calls it each frame).
    void Advance(float deltaSeconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void BindTargets();
    void ApplyPose();

    bool playing_ = false;
    float time_ = 0;
    std::int64_t playFrame_ = -1;  // the frame Play was called in: its step does not move the time
    std::shared_ptr<const AnimationClip> bound_;  // the clip Play bound the targets for
    std::vector<Handle<GameObject>> targets_;  // parallel to the clip's tracks; empty if not found
    std::weak_ptr<detail::AnimatorSystem> system_;
};

}  // namespace engine
