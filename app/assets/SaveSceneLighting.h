#pragma once
// A scene's baked lighting as authored: the name of its first lightmap and its fog colour.
// Placed on a root object of a scene (registered as "SaveSceneLighting"); when the scene is
// switched on it puts the fog colour back and replaces the lightmaps by the scene's first
// lightmap, loaded from its own bundle beside the scene's. Main thread only.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <string>

class SaveSceneLighting : public engine::Component {
public:
    // Captures the current lighting: the first colour lightmap's name and the fog colour.
    void SaveLighting();
    // Sets the fog colour, then a one-slot lightmap array: the current slot 0 with lightmap 0 of
    // `sceneName`, loaded from the folder of the scene's bundle.
    void ApplyLightingSetting(const std::string& assetName, const std::string& sceneName);

    // The lightmap texture `index` of a scene: directory + scene name + "/lightmap-" + index +
    // "_comp_light.exr".
    static std::string GetLightmapPath(const std::string& directory, const std::string& sceneName, std::size_t index);

    std::string _lightMapName;
    engine::Color _fogColor;
};
