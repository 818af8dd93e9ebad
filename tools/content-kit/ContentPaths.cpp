/*
 * Builds names in layers: an id or name becomes an asset path, which becomes a lower-case asset
 * name, which becomes a file below the platform's folder. The prefixes and extensions come from
 * Build, so a change there moves the results here too. Calls and backgrounds go through
 * TemplateBundleName, while songs do not.
 */
#include "ContentPaths.h"

#include "assets/AssetText.h"
#include "core/Build.h"

namespace contentkit {

// Without a "_" find gives npos and substr stops at the end, so "ab_01_x" gives "ab" and "_x" an
// empty group.
std::string GroupOf(std::string_view id) { return std::string(id.substr(0, id.find('_'))); }

std::string CallAssetPath(std::string_view id) {
    return Build::_characterBasePath + GroupOf(id) + "/" + std::string(id);
}

std::string SongAssetPath(std::string_view id) { return Build::_songBasePath + GroupOf(id) + "/" + std::string(id); }

std::string BackgroundAssetPath(std::string_view name, int variant) {
    return Build::_characterBackgroundBasePath + std::string(name) + "/" + std::to_string(variant);
}

std::string AssetName(std::string_view assetPath, std::string_view extension) {
    return KrAssetBundle::ToLowerInvariant(Build::_editorResourceBasePath + std::string(assetPath) + std::string(extension));
}

std::string TemplateBundleName(std::string_view assetPath) {
    // The bundle extension is added after the lowering, so it keeps the case it has in Build.
    return AssetName(assetPath, Build::_quabeExtension) + Build::_assetBundleExtension;
}

std::string AssetBundleFolder() { return Build::_assetBundleBasePath + Build::GetPlatformName() + "/"; }

std::string CallMainFile(std::string_view id) { return AssetBundleFolder() + TemplateBundleName(CallAssetPath(id)); }

std::string SongMainFile(std::string_view id) {
    // A song's file carries its asset name directly, with no bundle extension behind it.
    return AssetBundleFolder() + AssetName(SongAssetPath(id), Build::_movieFileExtension);
}

std::string BackgroundFile(std::string_view name, int variant) {
    return AssetBundleFolder() + TemplateBundleName(BackgroundAssetPath(name, variant));
}

std::string ManifestFile() { return AssetBundleFolder() + Build::GetPlatformName(); }

}  // namespace contentkit
