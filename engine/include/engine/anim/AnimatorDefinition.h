#pragma once
// What an animator plays: float parameters and named states. A state is a clip of `length`
// seconds with tracks keyed over normalised time (0 = start, 1 = end) and events at normalised
// times. Templates describe it (see resources/templates/README.md); code may build one too.
// A definition is immutable once handed to animators and shared between them.
#include "engine/core/Math.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatedProperty {
    Position,  // local position (a RectTransform's pivot position)
    Scale,     // local scale
    Rotation,  // local Euler angles, degrees
    Alpha,     // the CanvasGroup alpha of the target object
};

// The run directions in which an event fires when its time is crossed.
enum class EventDirection { Both, Forward, Backward };

struct AnimationKey {
    float time = 0;  // normalised, within [0, 1]; keys of a track ascend
    Vector3 value;   // an alpha key uses x
};

// The value of ascending keys at time `t`: linear between keys, held before the first and after
// the last. No keys: a zero vector.
Vector3 SampleKeys(std::span<const AnimationKey> keys, float t);

struct AnimationTrack {
    std::string path;  // the target object, relative to the animator's object ("" for itself)
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<AnimationKey> keys;

    // The value at normalised time `t` (SampleKeys).
    Vector3 Sample(float t) const { return SampleKeys(keys, t); }
};

struct AnimationEvent {
    float time = 0;  // normalised, within [0, 1]
    EventDirection direction = EventDirection::Both;
    // A named operation called on every component of the animator's object that has it.
    std::string operation;
    std::optional<std::string> argument;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds, > 0
    float speed = 1;
    // A parameter that multiplies the speed; its sign is the playing direction ("" for none).
    std::string speedParameter;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

struct AnimatorParameter {
    std::string name;
    float defaultValue = 0;
};

struct AnimatorDefinition {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;

    const AnimatorState* FindState(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name) const;
};

}  // namespace engine
