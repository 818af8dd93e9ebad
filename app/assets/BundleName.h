#pragma once
// Bundle names come from outside (catalogue paths, a manifest's dependency lists) and become
// file paths below the asset-bundle folder, so they are checked first: a name is taken only
// as a relative path with "/" that stays inside the folder.
#include <string_view>

namespace KrAssetBundle {

// Not empty, not starting with "/", no "\", ":" or NUL, no ".." step. Empty steps are taken:
// scene bundle names have two slashes in a row ("scenes//main.movra.movra3d").
bool IsSafeBundleName(std::string_view name);

}  // namespace KrAssetBundle
