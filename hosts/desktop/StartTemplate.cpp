/*
 * Loads a named template from the built-in resources folder, makes its objects and lifts its root
 * canvases above those already present. A failure to find the folder, load the asset or
 * instantiate it throws, so the final log line is reached only on success.
 */
#include "StartTemplate.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

void StartTemplate(const std::string& name) {
    engine::ResourcesFolder* resources = engine::BuiltinResources();
    if (!resources) throw std::runtime_error("the template " + name + " cannot load: no built-in resources folder is set");
    const engine::AssetResult loaded = resources->Load(name, engine::AssetType::Template);
    // The cast gives null both for a failed load and for an asset of another type; the error text
    // then tells the two apart.
    const auto asset = loaded.asset.As<engine::TemplateAsset>();
    if (!asset)
        throw std::runtime_error("the template " + name + " did not load: " +
                                 (loaded.error.empty() ? "it is not a template" : loaded.error) +
                                 " (--template takes a path below " + resources->Folder().string() +
                                 " without .json, e.g. UI/Gallery)");

    // Above the canvases already there (the application's own screens).
    int highest = INT_MIN;
    // Read before Instantiate, or the template's own canvases would count as already there.
    for (const engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>())
        highest = std::max(highest, canvas->sortingOrder);

    const engine::TemplateResult<engine::GameObject> made = asset->Instantiate();
    if (!made) throw std::runtime_error("the template " + name + " did not load: " + made.Error());
    // INT_MIN means no canvas was found, so the template keeps its own orders. Otherwise, with 5
    // as the highest, a root canvas at 0 moves to 6 and one at 10 stays.
    if (highest != INT_MIN)
        for (engine::Canvas* canvas : made->GetComponentsInChildren<engine::Canvas>())
            if (canvas->IsRootCanvas()) canvas->sortingOrder = std::max(canvas->sortingOrder, highest + 1);
    engine::log::Info("Showing the template {0}", name);
}
