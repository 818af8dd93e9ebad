/*
 * Turns asset references in field values into typed asset pointers or sprites. The converters all
 * end up in Convert, which resolves the path with ResolveAsset and then checks the type of what
 * came back. ResolveAsset asks the current thread's innermost AssetResolveScope first and the
 * built-in resources folder second. The scopes form a per-thread stack linked through outer_, so
 * they must end in the reverse order of their creation, on the thread that made them.
 */
#include "engine/assets/AssetFields.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Returned by reference so that a scope's constructor and destructor can replace the pointer
// itself.
AssetResolveScope*& Innermost() {
    thread_local AssetResolveScope* innermost = nullptr;
    return innermost;
}

// The asset a reference field names, as T; false with the reason otherwise.
template <class T>
bool Convert(const FieldValue& value, std::shared_ptr<const T>& out, std::string& error, AssetType type) {
    const AssetRef* reference = value.As<AssetRef>();
    if (!reference) {
        error = detail::KindMismatch("asset reference", value);
        return false;
    }
    AssetResult found = ResolveAsset(reference->path, type);
    if (!found) {
        error = "the asset \"" + reference->path + "\" (" + std::string(TypeName(type)) + ") was not found: " + found.error;
        return false;
    }
    // As gives null when the asset is of another type. out is overwritten even then, whereas the
    // two failures above leave it as it was.
    out = found.asset.As<T>();
    if (!out) {
        error = "the asset \"" + reference->path + "\" is not a " + std::string(TypeName(type));
        return false;
    }
    return true;
}

}  // namespace

AssetResolveScope::AssetResolveScope(AssetResolver resolver) : resolver_(std::move(resolver)), outer_(Innermost()) {
    Innermost() = this;
}

AssetResolveScope::~AssetResolveScope() { Innermost() = outer_; }

AssetResult ResolveAsset(std::string_view path, AssetType type) {
    std::string reasons;
    // Only the innermost scope is asked; when it fails, the search goes on to the resources folder
    // and not to an outer scope.
    if (AssetResolveScope* scope = Innermost()) {
        AssetResult found = scope->resolver_(path, type);
        if (found) return found;
        reasons = found.error;
    }
    if (ResourcesFolder* resources = BuiltinResources()) {
        AssetResult found = resources->Load(path, type);
        if (found) return found;
        // Both reasons are kept: "a" from the scope and "b" from the folder become "a; b".
        reasons += (reasons.empty() ? "" : "; ") + found.error;
    } else {
        reasons += (reasons.empty() ? "" : "; ") + std::string("no built-in resources folder is set");
    }
    return {{}, reasons};
}

}  // namespace engine

namespace engine {

bool FieldConverter<std::shared_ptr<const Texture>>::From(const FieldValue& value, std::shared_ptr<const Texture>& out,
                                                          std::string& error) {
    return Convert(value, out, error, AssetType::Texture);
}

bool FieldConverter<std::shared_ptr<const AudioClip>>::From(const FieldValue& value,
                                                            std::shared_ptr<const AudioClip>& out, std::string& error) {
    return Convert(value, out, error, AssetType::AudioClip);
}

bool FieldConverter<std::shared_ptr<const TextAsset>>::From(const FieldValue& value,
                                                            std::shared_ptr<const TextAsset>& out, std::string& error) {
    return Convert(value, out, error, AssetType::Text);
}

bool FieldConverter<Sprite>::From(const FieldValue& value, Sprite& out, std::string& error) {
    std::shared_ptr<const Texture> texture;
    if (!Convert(value, texture, error, AssetType::Texture)) return false;
    out = Sprite{};
    // A 64 by 32 texture gives the rect {0, 0, 64, 32}. The size has to be read before the texture
    // pointer is moved away below.
    out.rect = Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    out.pivot = Vector2{0.5f, 0.5f};
    out.texture = std::move(texture);
    return true;
}

bool FieldConverter<std::optional<Sprite>>::From(const FieldValue& value, std::optional<Sprite>& out, std::string& error) {
    // Converting into a local first leaves out unchanged on failure.
    Sprite sprite;
    if (!FieldConverter<Sprite>::From(value, sprite, error)) return false;
    out = std::move(sprite);
    return true;
}

}  // namespace engine
