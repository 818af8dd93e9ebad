#pragma once
// The baked lighting the renderer uses: the fog colour and the lightmap slots. One record is in
// use at a time (Current()). A scene brings its own through a SceneLightingSettings component
// on one of its roots, which puts the scene's fog colour and its (still empty) lightmap slots
// in place when the scene wakes; the lightmap textures themselves travel in asset bundles and
// are filled in by whoever loads them. Main thread only.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {

class Texture;

// One lightmap slot: the colour map and the optional directional map.
struct LightmapData {
    std::shared_ptr<Texture> lightmapColor;
    std::shared_ptr<Texture> lightmapDir;
};

struct SceneLighting {
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::vector<LightmapData> lightmaps;

    // The lighting in use now; starts as a default record (grey fog, no lightmaps).
    static SceneLighting& Current();
};

// A scene's own lighting, set in the scene (registered as "SceneLightingSettings", fields
// "fogColor" and "lightmapCount"): when it wakes, the current lighting becomes this fog colour
// and `lightmapCount` slots without textures.
class SceneLightingSettings : public Component {
public:
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    int lightmapCount = 0;

protected:
    void Awake() override;
};

}  // namespace engine
