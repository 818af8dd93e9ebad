/*
 * Copies the lighting settings of a component into one shared object when that component wakes, so
 * the last one to wake decides the values.
 */
#include "engine/scene/SceneLighting.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace engine {
namespace {
const ComponentRegistration<SceneLightingSettings> kRegistration("SceneLightingSettings", [](auto& type) {
    type.Field("fogColor", &SceneLightingSettings::fogColor).Field("lightmapCount", &SceneLightingSettings::lightmapCount);
});
}  // namespace

SceneLighting& SceneLighting::Current() {
    static SceneLighting current;
    return current;
}

void SceneLightingSettings::Awake() {
    SceneLighting& current = SceneLighting::Current();
    current.fogColor = fogColor;
    // Replaces the old list with default entries. A count of -2 becomes 0; cast directly, it would
    // turn into a huge size.
    current.lightmaps.assign(static_cast<std::size_t>(std::max(lightmapCount, 0)), LightmapData{});
}

}  // namespace engine
