/*
 * Runs one state of a shared definition at a time, with time normalized to 0 to 1 over the state's
 * length. Play picks the state and binds its tracks to objects; each Advance then moves the time
 * by the state's speed, applies the pose and sends the events that were passed. state_ points into
 * the definition, so whatever replaces the definition must also drop the state. generation_ rises
 * with every change of state or definition, which tells a running event loop that its events are
 * out of date.
 */
#include "engine/anim/Animator.h"

#include "AnimatorSystem.h"
#include "engine/anim/CanvasGroup.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {
namespace {

const ComponentRegistration<Animator> kAnimator("Animator");

// CurrentStateName returns a reference, so the answer for "no state" needs an object that lives
// on.
const std::string kNoState;

// The component, its object or one of the object's ancestors waits for its deferred destruction.
bool GoingAway(const Component& component) {
    if (component.IsDestroyPending()) return true;
    for (const GameObject* object = &component.GetGameObject(); object; object = object->Parent())
        if (object->IsDestroyPending()) return true;
    return false;
}

bool Crossed(const AnimationEvent& event, float from, float to) {
    if (to > from) return event.direction != EventDirection::Backward && event.time > from && event.time <= to;
    return event.direction != EventDirection::Forward && event.time >= to && event.time < from;
}

const char* PropertyName(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Position: return "position";
        case AnimatedProperty::Scale: return "scale";
        case AnimatedProperty::Rotation: return "rotation";
        case AnimatedProperty::Alpha: return "alpha";
    }
    return "?";
}

}  // namespace

// The state and targets belong to the old definition and are dropped with it. Nothing moves until
// Play picks a state of the new one.
void Animator::SetDefinition(std::shared_ptr<const AnimatorDefinition> definition) {
    definition_ = std::move(definition);
    ++generation_;
    state_ = nullptr;
    time_ = 0;
    targets_.clear();
    ResetParameters();
}

// Rebuilds the values parallel to the definition's parameters; SetFloat and GetFloat use an index
// found there to read this list.
void Animator::ResetParameters() {
    parameters_.clear();
    if (definition_)
        for (const AnimatorParameter& parameter : definition_->parameters) parameters_.push_back(parameter.defaultValue);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    // Layer -1 is accepted as well as 0, and both mean the single layer.
    if (layer != -1 && layer != 0) {
        log::Error("Animator on \"{0}\": there is no layer {1} (an animator has the one layer 0)", Name(), layer);
        return;
    }
    const AnimatorState* found = definition_ ? definition_->FindState(state) : nullptr;
    if (!found) {
        log::Error("Animator on \"{0}\" has no state \"{1}\"", Name(), state);
        return;
    }
    // A failed lookup returned above, so an unknown name leaves the current state running.
    state_ = found;
    time_ = std::clamp(normalizedTime, 0.0f, 1.0f);
    // Makes the next Advance show the pose even when the speed is 0 or the time already stands at
    // its end.
    poseDirty_ = true;
    // Raised even when the same state is played again, so an event loop under way stops after a
    // handler's Play.
    ++generation_;
    BindTracks();
}

void Animator::BindTracks() {
    targets_.clear();
    for (const AnimationTrack& track : state_->tracks) {
        GameObject* target = track.path.empty() ? &GetGameObject() : GetGameObject().FindChild(track.path);
        if (!target) {
            log::Warning("Animator on \"{0}\", state \"{1}\": no object \"{2}\" for its {3} track", Name(),
                         state_->name, track.path, PropertyName(track.property));
        } else if (track.property == AnimatedProperty::Alpha && !target->GetComponent<CanvasGroup>()) {
            log::Warning("Animator on \"{0}\", state \"{1}\": the object \"{2}\" has no CanvasGroup for its alpha track",
                         Name(), state_->name, target->Name());
            target = nullptr;
        }
        // Null targets are stored too, keeping the indices equal to those of state_->tracks for
        // ApplyPose.
        targets_.emplace_back(target);
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    if (definition_)
        for (std::size_t i = 0; i < definition_->parameters.size(); ++i)
            if (definition_->parameters[i].name == name) {
                parameters_[i] = value;
                return;
            }
    log::Warning("Animator on \"{0}\" has no parameter \"{1}\"", Name(), name);
}

float Animator::GetFloat(std::string_view name) const {
    if (definition_)
        for (std::size_t i = 0; i < definition_->parameters.size(); ++i)
            if (definition_->parameters[i].name == name) return parameters_[i];
    log::Warning("Animator on \"{0}\" has no parameter \"{1}\"", Name(), name);
    return 0;
}

// Keeps the definition but returns to no state and default parameters; Play is needed to move
// again.
void Animator::Rebind() {
    ++generation_;
    state_ = nullptr;
    time_ = 0;
    targets_.clear();
    ResetParameters();
}

const std::string& Animator::CurrentStateName() const { return state_ ? state_->name : kNoState; }

// A speed of 2 with a parameter of 0.5 gives 1. If the definition lacks the named parameter,
// GetFloat warns and returns 0, so the state stands still.
float Animator::Speed() const {
    if (!state_) return 0;
    return state_->speedParameter.empty() ? state_->speed : state_->speed * GetFloat(state_->speedParameter);
}

// The end depends on direction: forward play is over at 1, backward play at 0. A speed of 0 counts
// as not playing.
bool Animator::IsPlaying() const {
    float speed = Speed();
    return (speed > 0 && time_ < 1) || (speed < 0 && time_ > 0);
}

void Animator::Advance(float deltaSeconds) {
    if (!state_ || GoingAway(*this)) return;
    bool moving = IsPlaying();
    if (!moving && !poseDirty_) return;
    float from = time_;
    // Dividing by the length turns seconds into a share of the state: 0.5 seconds at speed 1 in a
    // state of length 2 adds 0.25. The clamp holds the time at the end; it does not wrap.
    if (moving) time_ = std::clamp(time_ + deltaSeconds * Speed() / state_->length, 0.0f, 1.0f);
    // Cleared before the events go out, because a handler may call Play and set it again for the
    // next Advance.
    poseDirty_ = false;
    ApplyPose();
    // Comes after the pose, so handlers see the objects already moved. Applying only a dirty pose
    // leaves the time as it was and fires nothing.
    if (time_ != from) FireEvents(from, time_);
}

void Animator::ApplyPose() {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        GameObject* target = targets_[i].Get();
        if (!target) continue;
        const AnimationTrack& track = state_->tracks[i];
        Vector3 value = track.Sample(time_);
        Transform& transform = target->GetTransform();
        switch (track.property) {
            case AnimatedProperty::Position: transform.SetLocalPosition(value); break;
            case AnimatedProperty::Scale: transform.SetLocalScale(value); break;
            case AnimatedProperty::Rotation: transform.SetLocalEulerAngles(value); break;
            case AnimatedProperty::Alpha:
                if (auto* group = target->GetComponent<CanvasGroup>()) group->SetAlpha(value.x);
                break;
        }
    }
}

void Animator::FireEvents(float from, float to) {
    // Handlers may destroy this animator or replace its definition: hold what the loop reads.
    std::shared_ptr<const AnimatorDefinition> definition = definition_;
    const AnimatorState& state = *state_;
    std::vector<const AnimationEvent*> crossed;
    for (const AnimationEvent& event : state.events)
        if (Crossed(event, from, to)) crossed.push_back(&event);
    // Orders the events as playback met them, by falling time when running backward. The stable
    // sort keeps events of equal time in the order of the state's list.
    std::stable_sort(crossed.begin(), crossed.end(), [forward = to > from](const auto* a, const auto* b) {
        return forward ? a->time < b->time : a->time > b->time;
    });

    Handle<Animator> self(this);
    std::uint64_t generation = generation_;
    for (const AnimationEvent* event : crossed) {
        // SendMessage logs a handler that fails or throws and goes on.
        GetGameObject().SendMessage(event->operation, event->argument);
        // `self` must be tested first: once a handler has destroyed this animator, the tests after
        // it would touch a dead object. A changed generation means the remaining events belong to
        // a state that is no longer the current run.
        if (!self || !IsActiveAndEnabled() || GoingAway(*this) || generation_ != generation) return;
    }
}

void Animator::OnEnable() {
    auto system = detail::AnimatorSystem::ForCurrentEngine();
    system->Add(*this);
    system_ = system;
}

void Animator::OnDisable() {
    if (auto system = system_.lock()) system->Remove(*this);
    system_.reset();
}

}  // namespace engine
