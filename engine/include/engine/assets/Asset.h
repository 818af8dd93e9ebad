#pragma once
// What a load answers: one asset (a template, a texture, an audio clip, a text/bytes asset or
// a bundle manifest) or none with the reason.
//
// Two enumerations describe assets:
// - AssetKind: what a file in a bundle is, fixed by its extension when the bundle is packed
//   (".quabe" template, ".mat" material, ".movra" scene, ".bytes" table, ".anim" clip,
//   ".controller" animator, ".ogg" music, ".wav" sound, ".mp4" movie, ".png" or ".exr" texture) or by the
//   manifest ("assetbundlemanifest").
// - AssetType: which object a caller asks for; every kind loads as exactly one type
//   (TypeOfKind). Asking for another type is a "wrong type" failure; Any takes any kind.
#include "engine/assets/BundleManifest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

class TemplateAsset;
class Texture;
class AudioClip;
class TextAsset;

enum class AssetKind {
    Template,            // .quabe: an object template (JSON)
    Material,            // .mat: JSON text
    Scene,               // .movra: an object template (JSON) describing the scene's root object
    Table,               // .bytes
    AnimationClip,       // .anim: JSON text
    AnimatorController,  // .controller: JSON text
    Music,               // .ogg
    Sound,               // .wav
    Movie,               // .mp4
    Texture,             // .png, .exr
    Manifest,            // the dependency table of a manifest bundle
};

enum class AssetType { Any, Template, Texture, AudioClip, Text, Manifest };

// The object type a kind loads as: Template and Scene -> Template; Texture -> Texture; Music and
// Sound -> AudioClip; Manifest -> Manifest; the others -> Text.
AssetType TypeOfKind(AssetKind kind);
// Lower-case names as the bundle index and the bundle tool write them ("template", "material",
// "scene", "table", "clip", "animator", "music", "sound", "movie", "texture", "manifest").
std::string_view KindName(AssetKind kind);
std::optional<AssetKind> KindFromName(std::string_view name);
// The kind of a packed file by its extension (case-insensitive); none for other extensions.
std::optional<AssetKind> KindFromExtension(std::string_view fileName);
std::string_view TypeName(AssetType type);  // "any", "template", "texture", "audio clip", "text", "manifest"
// Does an asset of `kind` answer a request for `type`?
bool KindMatches(AssetKind kind, AssetType type);

class Asset {
public:
    using Object = std::variant<std::monostate, std::shared_ptr<TemplateAsset>, std::shared_ptr<Texture>,
                                std::shared_ptr<AudioClip>, std::shared_ptr<TextAsset>,
                                std::shared_ptr<const BundleManifest>>;

    Asset() = default;  // none
    Asset(std::string name, AssetKind kind, Object object)
        : name_(std::move(name)), kind_(kind), object_(std::move(object)) {}

    explicit operator bool() const { return !std::holds_alternative<std::monostate>(object_); }
    const std::string& Name() const { return name_; }
    AssetKind Kind() const { return kind_; }  // meaningful only when an asset is held
    AssetType Type() const { return TypeOfKind(kind_); }
    const Object& Get() const { return object_; }

    // The held object if it is a T (TemplateAsset, Texture, AudioClip, TextAsset, or
    // const BundleManifest), else null.
    template <class T>
    std::shared_ptr<T> As() const {
        if (auto* held = std::get_if<std::shared_ptr<T>>(&object_)) return *held;
        return nullptr;
    }

private:
    std::string name_;
    AssetKind kind_ = AssetKind::Table;
    Object object_;
};

// A synchronous load's answer: the asset, or none and the error (also logged).
struct AssetResult {
    Asset asset;
    std::string error;
    explicit operator bool() const { return static_cast<bool>(asset); }
};

}  // namespace engine
