#pragma once
// The parts of a ".movra3d" container (resources/bundles/README.md): the index entry and the
// manifest's JSON. Engine sources only.
#include "engine/assets/Asset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::string_view kBundleIndexEntry = "movra3d.json";
inline constexpr std::string_view kBundleFormatName = "movra3d";
inline constexpr int kBundleFormatVersion = 1;

struct BundleIndexEntry {
    std::string name;   // the asset name
    AssetKind kind;
    std::string entry;  // the zip entry holding the asset's file
};

// The asset name a reference path has in a bundle for an asset of `type`, trying the type's
// extensions in order (".png" before ".exr", ".wav" before ".ogg", ...): "assets/resource_editor/"
// + the lower-case path + the extension.
std::vector<std::string> BundleAssetNames(std::string_view referencePath, AssetType type);

// The zip entry an asset is stored under.
std::string BundleEntryName(std::string_view assetName);

// Checks the format, the version, each row's fields and that names are unique; `error` says
// what is wrong (not naming the file).
bool ParseBundleIndex(std::string_view text, std::vector<BundleIndexEntry>& out, std::string& error);
std::string WriteBundleIndex(const std::vector<BundleIndexEntry>& entries);

// {"bundles": {"name": ["dependency", ...], ...}}; null with `error` set when malformed.
std::shared_ptr<const BundleManifest> ParseBundleManifest(std::string_view text, std::string& error);
std::string WriteBundleManifest(const BundleManifest& manifest);

}  // namespace engine
