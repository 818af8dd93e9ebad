/*
 * Builds game objects from a parsed template and, when tracking is on, remembers them through
 * handles so that unloading can destroy them. Instantiate reports a failure twice, in the log and
 * in the returned result. ReleaseContent destroys the tracked instances still alive and drops the
 * template, after which Instantiate refuses to build.
 */
#include "engine/assets/TemplateAsset.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "templates/TemplateModel.h"

#include <algorithm>
#include <optional>

namespace engine {

TemplateAsset::TemplateAsset(std::string name, std::shared_ptr<const Template> parsed, std::string source,
                             bool trackInstances)
    : AssetObject(std::move(name)), template_(std::move(parsed)), source_(std::move(source)), trackInstances_(trackInstances) {}

TemplateAsset::~TemplateAsset() = default;

TemplateResult<GameObject> TemplateAsset::Instantiate(GameObject* parent, ParentMode mode) {
    auto fail = [](std::string error) {
        log::Error("{0}", error);
        return TemplateResult<GameObject>::Failure(std::move(error));
    };
    if (!IsAlive() || !template_)
        return fail(source_ + ": the template \"" + Name() + "\" was unloaded with its bundle; load it again");
    std::string error;
    std::optional<AssetResolveScope> scope;
    // The scope lives until the method returns, so it covers the whole BuildInstance call; without
    // a resolver none is set up.
    if (resolver_) scope.emplace(resolver_);
    GameObject* root = BuildInstance(*template_, parent, mode, error);
    if (!root) return fail(source_ + ": " + error);
    if (trackInstances_) {
        // Empty handles are dropped at each tracked build, so the list does not keep growing while
        // instances come and go.
        std::erase_if(instances_, [](const Handle<GameObject>& instance) { return !instance; });
        instances_.emplace_back(root);
    }
    return TemplateResult<GameObject>::Success(*root);
}

std::vector<Handle<GameObject>> TemplateAsset::LiveInstances() const {
    std::vector<Handle<GameObject>> live;
    for (const Handle<GameObject>& instance : instances_)
        if (instance) live.push_back(instance);
    return live;
}

void TemplateAsset::ReleaseContent() {
    // Inside a frame a hook of one of these objects may be running further up the stack, so
    // they go at the end of the frame; between frames nothing runs and they go at once.
    const bool inFrame = Engine::TryCurrent() && Engine::Current().InFrame();
    for (const Handle<GameObject>& instance : instances_) {
        if (GameObject* object = instance.Get()) {
            if (inFrame) Destroy(object);
            else DestroyImmediate(object);
        }
    }
    instances_.clear();
    template_.reset();
}

}  // namespace engine
