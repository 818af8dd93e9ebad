/*
 * Looks up an animator definition's states and parameters by exact name, first match winning, and
 * samples key lists by straight-line blending between neighbours.
 */
#include "engine/anim/AnimatorDefinition.h"

namespace engine {
namespace {

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

}  // namespace

// Expects keys in time order. Times outside the keys hold the first or last value, and an empty
// list gives a default vector. With keys at 0 and 0.5, t = 0.25 gives the midpoint.
Vector3 SampleKeys(std::span<const AnimationKey> keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& next = keys[i];
        if (t <= next.time) {
            const AnimationKey& previous = keys[i - 1];
            float span = next.time - previous.time;
            return span > 0 ? Lerp(previous.value, next.value, (t - previous.time) / span) : next.value;
        }
    }
    return keys.back().value;
}

const AnimatorState* AnimatorDefinition::FindState(std::string_view name) const {
    for (const AnimatorState& state : states)
        if (state.name == name) return &state;
    return nullptr;
}

const AnimatorParameter* AnimatorDefinition::FindParameter(std::string_view name) const {
    for (const AnimatorParameter& parameter : parameters)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

}  // namespace engine
