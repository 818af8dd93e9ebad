/*
 * Builds the engine object for one asset's bytes and converts between the typed Asset view and the
 * shared AssetObject pointer. DecodeAsset picks a loader by the kind's type and reports a failure
 * as an empty asset with an error text. MakeAsset and HeldObject go opposite ways: one wraps an
 * already loaded object as an Asset, the other takes the object out again. A manifest can come out
 * of DecodeAsset, but the other two answer empty or null for it.
 */
#include "AssetDecode.h"

#include "BundleFormat.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "templates/TemplateModel.h"

namespace engine {
namespace {

// A template's name is its asset name without the extension, so the root object is named
// after the file ("…/dalbo_0001.quabe" -> "dalbo_0001") unless the template names it.
std::string TemplateName(const std::string& assetName) {
    const std::size_t slash = assetName.rfind('/');
    const std::size_t dot = assetName.rfind('.');
    // A dot before the last slash belongs to a folder, so "a.b/c" has no extension and comes back
    // whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return assetName;
    return assetName.substr(0, dot);
}

}  // namespace

AssetResult DecodeAsset(const std::string& name, AssetKind kind, std::vector<std::uint8_t> bytes,
                        const std::string& origin, bool trackInstances) {
    const std::string what =
        (origin.empty() ? "" : origin + ": ") + "the " + std::string(KindName(kind)) + " \"" + name + "\"";
    std::string error;
    // Stays std::monostate unless a case below succeeds, which is how the check after the switch
    // recognises a failed load.
    Asset::Object object;
    switch (TypeOfKind(kind)) {
        case AssetType::Template: {
            // The view borrows from bytes, which lives until this call returns.
            std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            std::shared_ptr<Template> parsed = ParseTemplate(text, TemplateName(name), error);
            if (!parsed) break;
            parsed->file = origin + "/" + name;
            object = std::make_shared<TemplateAsset>(name, std::move(parsed), origin, trackInstances);
            break;
        }
        case AssetType::Texture: {
            auto texture = std::make_shared<Texture>(0, 0, name);
            if (texture->LoadImage(bytes, error)) object = std::move(texture);
            break;
        }
        case AssetType::AudioClip:
            if (auto clip = AudioClip::Read(name, std::move(bytes), error)) object = std::move(clip);
            break;
        case AssetType::Manifest: {
            std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            if (auto manifest = ParseBundleManifest(text, error)) object = std::move(manifest);
            break;
        }
        case AssetType::Text:
        case AssetType::Any: object = std::make_shared<TextAsset>(name, std::move(bytes)); break;
    }
    if (std::holds_alternative<std::monostate>(object)) return {{}, what + " does not load: " + error};
    return {Asset(name, kind, std::move(object)), {}};
}

Asset MakeAsset(const std::string& name, AssetKind kind, const std::shared_ptr<AssetObject>& object) {
    // A failed dynamic cast gives null, which becomes an empty Asset here, so an object that does
    // not suit the kind is never wrapped.
    auto as = [&]<class T>(std::shared_ptr<T> typed) { return typed ? Asset(name, kind, std::move(typed)) : Asset(); };
    switch (TypeOfKind(kind)) {
        case AssetType::Template: return as(std::dynamic_pointer_cast<TemplateAsset>(object));
        case AssetType::Texture: return as(std::dynamic_pointer_cast<Texture>(object));
        case AssetType::AudioClip: return as(std::dynamic_pointer_cast<AudioClip>(object));
        case AssetType::Text:
        case AssetType::Any: return as(std::dynamic_pointer_cast<TextAsset>(object));
        case AssetType::Manifest: break;
    }
    return {};
}

std::shared_ptr<AssetObject> HeldObject(const Asset& asset) {
    return std::visit(
        [](const auto& held) -> std::shared_ptr<AssetObject> {
            using Held = std::decay_t<decltype(held)>;
            // The test has to be if constexpr: with a plain if, the other branch would also be
            // compiled for these two types, and neither converts to an AssetObject pointer.
            if constexpr (std::is_same_v<Held, std::monostate> ||
                          std::is_same_v<Held, std::shared_ptr<const BundleManifest>>)
                return nullptr;
            else
                return held;
        },
        asset.Get());
}

}  // namespace engine
