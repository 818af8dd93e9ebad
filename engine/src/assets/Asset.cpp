/*
 * Maps asset kinds to their names, file extensions and the broader types they load as, and finds a
 * kind again from a name or a file name. One constexpr table, kKinds, holds the facts, and the
 * lookups scan it from the top, so the order of its rows decides what a kind is called. Checking a
 * requested type goes from kind to type through that same table, with Any accepting each kind.
 */
#include "engine/assets/Asset.h"

#include "engine/core/Text.h"

#include <array>

namespace engine {
namespace {

struct KindRow {
    AssetKind kind;
    std::string_view name;
    std::string_view extension;  // "" for the manifest
    AssetType type;
};

// A kind may have more than one extension: the first row of a kind names it.
constexpr std::array<KindRow, 12> kKinds{{
    {AssetKind::Template, "template", ".quabe", AssetType::Template},
    {AssetKind::Material, "material", ".mat", AssetType::Text},
    {AssetKind::Scene, "scene", ".movra", AssetType::Template},
    {AssetKind::Table, "table", ".bytes", AssetType::Text},
    {AssetKind::AnimationClip, "clip", ".anim", AssetType::Text},
    {AssetKind::AnimatorController, "animator", ".controller", AssetType::Text},
    {AssetKind::Music, "music", ".ogg", AssetType::AudioClip},
    {AssetKind::Sound, "sound", ".wav", AssetType::AudioClip},
    {AssetKind::Movie, "movie", ".mp4", AssetType::Text},
    {AssetKind::Texture, "texture", ".png", AssetType::Texture},
    {AssetKind::Texture, "texture", ".exr", AssetType::Texture},
    {AssetKind::Manifest, "manifest", "", AssetType::Manifest},
}};

const KindRow& Row(AssetKind kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind) return row;
    // A kind without a row falls back to the first one and would be treated as a template, so a
    // new kind needs a row of its own.
    return kKinds[0];
}

}  // namespace

AssetType TypeOfKind(AssetKind kind) { return Row(kind).type; }

std::string_view KindName(AssetKind kind) { return Row(kind).name; }

std::optional<AssetKind> KindFromName(std::string_view name) {
    for (const KindRow& row : kKinds)
        if (row.name == name) return row.kind;
    return std::nullopt;
}

std::optional<AssetKind> KindFromExtension(std::string_view fileName) {
    // The manifest's empty extension has to be skipped: each name ends with an empty string, so
    // "a.txt" would otherwise come out as a manifest instead of nullopt. "Icon.PNG" gives Texture.
    for (const KindRow& row : kKinds)
        if (!row.extension.empty() && text::EndsWithIgnoringCase(fileName, row.extension)) return row.kind;
    return std::nullopt;
}

std::string_view TypeName(AssetType type) {
    switch (type) {
        case AssetType::Any: return "any";
        case AssetType::Template: return "template";
        case AssetType::Texture: return "texture";
        case AssetType::AudioClip: return "audio clip";
        case AssetType::Text: return "text";
        case AssetType::Manifest: return "manifest";
    }
    return "any";
}

bool KindMatches(AssetKind kind, AssetType type) { return type == AssetType::Any || TypeOfKind(kind) == type; }

}  // namespace engine
