#pragma once
// Plays the states of an AnimatorDefinition on its object and its descendants: one state at a
// time, from a normalised time, forwards or backwards (the sign of the state's speed times its
// speed parameter, e.g. "Direction"). A state that reaches its end in the playing direction
// stops there and holds its last pose; flipping the direction sets it moving again.
//
// Animators advance in the frame's animation step by the frame's (scaled) delta time while
// enabled and active. Each step applies the pose at the new time, then fires the events whose
// times were crossed, in the order crossed: moving forwards from t0 to t1 the events in
// (t0, t1], backwards those in [t1, t0) — so the time Play starts from is never "crossed".
// When an event handler destroys the object, disables the animator or calls Play, the
// remaining events of that step are skipped. Registered as "Animator". Main thread only.
#include "engine/anim/AnimatorDefinition.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
class AnimatorSystem;
}

class Animator : public Component {
public:
    // Stops what plays, takes the definition's parameter defaults and unbinds the tracks.
    void SetDefinition(std::shared_ptr<const AnimatorDefinition> definition);
    const AnimatorDefinition* Definition() const { return definition_.get(); }

    // Starts `state` at `normalizedTime` (clamped to [0, 1]). Layer -1 or 0 (the only layer).
    // An unknown state or layer is logged as an error and nothing changes.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    // An unknown parameter is logged as a warning and ignored.
    void SetFloat(std::string_view name, float value);
    // The parameter's value; 0 (logged) for an unknown one.
    float GetFloat(std::string_view name) const;
    // Stops what plays and returns the parameters to their defaults. (Track targets are looked
    // up by path at every Play, so changes to the tree are always picked up.)
    void Rebind();

    // The current state's name, "" when none plays.
    const std::string& CurrentStateName() const;
    float NormalizedTime() const { return time_; }
    // A state is set and its time still moves in the playing direction.
    bool IsPlaying() const;

    // One animation step of `deltaSeconds` (the engine's pump calls it each frame).
    void Advance(float deltaSeconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float Speed() const;
    void BindTracks();
    void ResetParameters();
    void ApplyPose();
    void FireEvents(float from, float to);

    std::shared_ptr<const AnimatorDefinition> definition_;
    std::vector<float> parameters_;  // parallel to the definition's parameters
    const AnimatorState* state_ = nullptr;
    float time_ = 0;
    bool poseDirty_ = false;      // Play set a time whose pose is not applied yet
    std::uint64_t generation_ = 0;  // changes when Play, Rebind or SetDefinition replace what plays
    std::vector<Handle<GameObject>> targets_;  // parallel to the state's tracks; empty if not found
    std::weak_ptr<detail::AnimatorSystem> system_;
};

}  // namespace engine
