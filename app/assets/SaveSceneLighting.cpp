/*
 * Carries fog colour and lightmap between a component and the shared SceneLighting. SaveLighting
 * reads the current lighting into the two registered fields; ApplyLightingSetting writes the fog
 * back and derives the lightmap's path from the bundle name, not from the saved lightmap name.
 * Both act on whatever SceneLighting::Current() returns at the time of the call.
 */
#include "assets/SaveSceneLighting.h"

#include "assets/AssetText.h"
#include "assets/ResourceManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneLighting.h"

namespace {
const engine::ComponentRegistration<SaveSceneLighting> kRegistration("SaveSceneLighting", [](auto& type) {
    type.Field("_lightMapName", &SaveSceneLighting::_lightMapName).Field("_fogColor", &SaveSceneLighting::_fogColor);
});
}  // namespace

// Puts no slash after `directory`, so that must end in one: "scenes/", "Main" and 0 give
// "scenes/Main/lightmap-0_comp_light.exr".
std::string SaveSceneLighting::GetLightmapPath(const std::string& directory, const std::string& sceneName,
                                               std::size_t index) {
    return fmt::format("{0}{1}/{2}", directory, sceneName, fmt::format("{0}{1}{2}", "lightmap-", index, "_comp_light.exr"));
}

void SaveSceneLighting::SaveLighting() {
    engine::SceneLighting& lighting = engine::SceneLighting::Current();
    // Slots without a colour map are skipped; if none has one, _lightMapName keeps its earlier
    // value.
    for (const engine::LightmapData& slot : lighting.lightmaps)
        if (slot.lightmapColor) {
            _lightMapName = slot.lightmapColor->Name();
            break;
        }
    _fogColor = lighting.fogColor;
}

void SaveSceneLighting::ApplyLightingSetting(const std::string& assetName, const std::string& sceneName) {
    engine::SceneLighting& lighting = engine::SceneLighting::Current();
    lighting.fogColor = _fogColor;
    const std::string bundleName = ResourceManager::GetAssetBundleName(assetName);
    const std::string directory = KrAssetBundle::ReplaceAll(bundleName, KrAssetBundle::FileNameOf(bundleName), "");
    if (lighting.lightmaps.empty()) {
        engine::log::Error("not found lightmap data");
        return;
    }
    // Working on a copy of slot 0 keeps whatever else the slot holds; only its colour texture is
    // swapped.
    engine::LightmapData slot = lighting.lightmaps.front();
    slot.lightmapColor = ResourceManager::Instance().LoadResource<engine::Texture>(GetLightmapPath(directory, sceneName, 0));
    lighting.lightmaps = {std::move(slot)};
}
