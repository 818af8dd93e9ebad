/*
 * Builds full file paths from names relative to the data directory, which is taken from the
 * platform on first need and then kept.
 */
#include "core/FileConstants.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <algorithm>
#include <filesystem>

void FileConstants::InitPath() {
    if (!_applicationDataPath.empty()) return;
    _applicationDataPath = engine::Platform().persistentDataPath.string();
    engine::log::Debug("_applicationDataPath: {0}", _applicationDataPath);
}

std::string FileConstants::GetPathForDocumentsFile(std::string_view fileName) {
    return GetPathForDocumentsPath(fileName);
}

std::string FileConstants::GetPathForDocumentsPath(std::string_view path) {
    InitPath();
    // Joining a path that starts at the root would discard the data directory, so
    // "/assetbundle.zip" loses its slash first.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::string joined = (std::filesystem::path(_applicationDataPath) / std::filesystem::path(path)).string();
    std::replace(joined.begin(), joined.end(), '\\', '/');
    return joined;
}

std::string FileConstants::GetCachePath(std::string_view filePath) {
    // No separator is added: "/a.png" gives "cache/a.png", but "a.png" would give "cachea.png".
    return GetPathForDocumentsPath(std::string(_cachePath) + std::string(filePath));
}
