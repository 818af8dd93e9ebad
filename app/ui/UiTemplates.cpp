#include "ui/UiTemplates.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/templates/Templates.h"

namespace UiTemplates {

engine::GameObject* Instantiate(std::string_view name, engine::GameObject* parent) {
    engine::ResourcesFolder* resources = engine::BuiltinResources();
    if (!resources) {
        engine::log::Error("the template \"{0}\" cannot load: no built-in resources folder is set", name);
        return nullptr;
    }
    const engine::AssetResult loaded = resources->Load(name, engine::AssetType::Template);
    const auto asset = loaded.asset.As<engine::TemplateAsset>();
    if (!asset) {
        engine::log::Error("the template \"{0}\" did not load: {1}", name, loaded.error);
        return nullptr;
    }
    const engine::TemplateResult<engine::GameObject> made = asset->Instantiate(parent, engine::ParentMode::KeepLocal);
    if (!made) {
        engine::log::Error("the template \"{0}\" did not build: {1}", name, made.Error());
        return nullptr;
    }
    return made.Value();
}

}  // namespace UiTemplates
