#pragma once
// Where the application looks for each piece of content, from the application's own path
// constants: asset paths ("Contents/Dalbo/<group>/<id>"), asset names inside bundles (the lower
// case of "Assets/Resource_Editor/" + path + extension), bundle names and the files that
// packages put below the data directory ("AssetBundle/Android/...").
#include <string>
#include <string_view>

namespace contentkit {

// The id's part before the first "_" (the whole id without one).
std::string GroupOf(std::string_view id);

std::string CallAssetPath(std::string_view id);
std::string SongAssetPath(std::string_view id);
std::string BackgroundAssetPath(std::string_view name, int variant);

// "assets/resource_editor/" + lower-case path + extension.
std::string AssetName(std::string_view assetPath, std::string_view extension);
// A template's bundle: its asset name + ".movra3d".
std::string TemplateBundleName(std::string_view assetPath);

// Below the data directory.
std::string AssetBundleFolder();  // "AssetBundle/Android/"
std::string CallMainFile(std::string_view id);
std::string SongMainFile(std::string_view id);
std::string BackgroundFile(std::string_view name, int variant);
std::string ManifestFile();  // "AssetBundle/Android/Android"

}  // namespace contentkit
