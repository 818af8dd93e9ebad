/*
 * Turns template names into parsed JSON templates and templates into object trees. Each
 * successfully parsed template stays in the loaded_ map, so its file is read once and later
 * requests for the name reuse it. Instantiating by name goes through Load first, then through the
 * overload that builds from a loaded template. Failures are logged where they arise and handed
 * back as the result's error text.
 */
#include "engine/templates/Templates.h"

#include "TemplateModel.h"
#include "core/RelativePath.h"
#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace engine {

Templates::Templates(std::filesystem::path folder) : folder_(std::move(folder)) {}

Templates::~Templates() = default;

TemplateResult<const Template> Templates::Load(std::string_view name) {
    // A name found here never touches the disk again. Failed loads are not stored, so asking again
    // retries the file.
    if (auto found = loaded_.find(name); found != loaded_.end()) return TemplateResult<const Template>::Success(*found->second);
    auto fail = [](std::string error) {
        log::Error("{0}", error);
        return TemplateResult<const Template>::Failure(std::move(error));
    };
    // Template names come from code and from server data (menu names).
    if (!IsPlainRelativePath(name))
        return fail("The template name \"" + std::string(name) +
                    "\" is not a relative resource path (names look like \"UI/Popup/PopupCommon\")");

    std::filesystem::path file = folder_ / (std::string(name) + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(file.string() + ": cannot read the template \"" + std::string(name) + "\"; check the name and the resources folder " + folder_.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return fail(file.string() + ": reading the template failed");

    std::string error;
    std::unique_ptr<Template> parsed = ParseTemplate(text.str(), name, error);
    if (!parsed) return fail(file.string() + ": " + error);
    parsed->file = file;
    // The reference is taken before the pointer is moved into the map; the template itself does
    // not move, so it stays valid while the map holds it.
    const Template& kept = *parsed;
    loaded_.emplace(std::string(name), std::move(parsed));
    return TemplateResult<const Template>::Success(kept);
}

TemplateResult<GameObject> Templates::Instantiate(std::string_view name, GameObject* parent, ParentMode mode) {
    auto loaded = Load(name);
    // Load has already logged this error, so it is only passed on.
    if (!loaded) return TemplateResult<GameObject>::Failure(loaded.Error());
    return Instantiate(*loaded, parent, mode);
}

TemplateResult<GameObject> Templates::Instantiate(const Template& loaded, GameObject* parent, ParentMode mode) {
    std::string error;
    GameObject* root = BuildInstance(loaded, parent, mode, error);
    if (root) return TemplateResult<GameObject>::Success(*root);
    error = loaded.file.string() + ": " + error;
    log::Error("{0}", error);
    return TemplateResult<GameObject>::Failure(std::move(error));
}

}  // namespace engine
