#pragma once
// An object template loaded as an asset (from a bundle or the resources folder), in the JSON
// template format of resources/templates/README.md. Instantiate builds a new object tree from
// it. The instances of a bundle's template are tracked: when the bundle is unloaded with its
// loaded objects, they are destroyed with it (see AssetBundle::Unload). Main thread only.
#include "engine/assets/AssetFields.h"
#include "engine/assets/AssetObject.h"
#include "engine/templates/Templates.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class TemplateAsset : public AssetObject {
public:
    // `source` describes where the template came from in messages (a bundle and asset name,
    // or a file). Instances are tracked when `trackInstances` is set.
    TemplateAsset(std::string name, std::shared_ptr<const Template> parsed, std::string source, bool trackInstances);
    ~TemplateAsset() override;

    // The parsed template; none once invalidated.
    const Template* Get() const { return template_.get(); }

    // A new instance under `parent` (nullptr: a root of the active scene). Fails (logged,
    // naming the template) once the template has been invalidated or when a field cannot be
    // set.
    TemplateResult<GameObject> Instantiate(GameObject* parent = nullptr, ParentMode mode = ParentMode::KeepLocal);

    // Where the instances' asset references are looked up first (a bundle sets its own); the
    // built-in resources folder answers the rest.
    void SetAssetResolver(AssetResolver resolver) { resolver_ = std::move(resolver); }

    // Instances made so far that still exist (tracked templates only).
    std::vector<Handle<GameObject>> LiveInstances() const;

protected:
    // Destroys the tracked instances that still exist and drops the template.
    void ReleaseContent() override;

private:
    std::shared_ptr<const Template> template_;
    std::string source_;
    bool trackInstances_;
    AssetResolver resolver_;
    std::vector<Handle<GameObject>> instances_;
};

}  // namespace engine
