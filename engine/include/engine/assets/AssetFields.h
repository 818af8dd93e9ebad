#pragma once
// Asset references in templates ({"asset": "Contents/Dalbo/ab/face"}) become loaded assets when
// the template is instantiated. The template's origin resolves them: a bundle's template looks
// in its own bundle for "assets/resource_editor/" + the lower-case path + an extension of the
// wanted type (".png", ".exr"; ".wav", ".ogg"; ".anim", ".bytes", ".mat", ".controller";
// ".quabe"), then in the built-in resources folder; a resources template looks in the
// resources folder only. An asset that is not found fails the instantiation, naming the path.
//
// Components take such fields as the member types below; further converters (e.g. an animation
// clip parsed from a text asset) call ResolveAsset. Main thread only.
#include "engine/assets/Asset.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Texture;
class AudioClip;
class TextAsset;

// Finds the asset of a reference for an instantiation; answers none (with the reason) when it
// cannot.
using AssetResolver = std::function<AssetResult(std::string_view path, AssetType type)>;

// While alive, asset references resolve through `resolver` first, then through the built-in
// resources folder. Scopes nest; the innermost one counts.
class AssetResolveScope {
public:
    explicit AssetResolveScope(AssetResolver resolver);
    ~AssetResolveScope();
    AssetResolveScope(const AssetResolveScope&) = delete;
    AssetResolveScope& operator=(const AssetResolveScope&) = delete;

private:
    friend AssetResult ResolveAsset(std::string_view path, AssetType type);
    AssetResolver resolver_;
    AssetResolveScope* outer_;
};

// The asset a reference names: the innermost scope's resolver, else the built-in resources.
AssetResult ResolveAsset(std::string_view path, AssetType type);

template <>
struct FieldConverter<std::shared_ptr<const Texture>> {
    static bool From(const FieldValue& value, std::shared_ptr<const Texture>& out, std::string& error);
};
template <>
struct FieldConverter<std::shared_ptr<const AudioClip>> {
    static bool From(const FieldValue& value, std::shared_ptr<const AudioClip>& out, std::string& error);
};
template <>
struct FieldConverter<std::shared_ptr<const TextAsset>> {
    static bool From(const FieldValue& value, std::shared_ptr<const TextAsset>& out, std::string& error);
};
// A sprite over the whole texture, pivot in the centre, 100 pixels per unit.
template <>
struct FieldConverter<Sprite> {
    static bool From(const FieldValue& value, Sprite& out, std::string& error);
};
// The same for a sprite a component may lack.
template <>
struct FieldConverter<std::optional<Sprite>> {
    static bool From(const FieldValue& value, std::optional<Sprite>& out, std::string& error);
};

}  // namespace engine
