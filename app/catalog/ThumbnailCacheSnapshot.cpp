/*
 * Answers whether an image is missing from the cache by splitting its cache path into folder and
 * file name and looking the name up in a remembered listing of that folder. A folder is listed on
 * the first question about it, and later questions are answered from memory, so files written
 * after that do not show.
 */
#include "catalog/ThumbnailCacheSnapshot.h"

#include "catalog/CatalogPaths.h"
#include "core/FileConstants.h"

#include <dirent.h>

#include <memory>

bool ThumbnailCacheSnapshot::NeedsThumbnail(std::string_view imageUrl) {
    if (imageUrl.empty()) return false;
    const std::optional<std::string> relative = CatalogPaths::ThumbnailRelativePath(imageUrl);
    if (!relative) return true;
    const std::string_view path = *relative;
    const std::size_t slash = path.rfind('/');
    // For "a/b/c.png" the folder is "a/b" and the name "c.png"; both are views into `relative`,
    // which must outlive them.
    const std::string_view folder = path.substr(0, slash);
    const std::string_view name = path.substr(slash + 1);
    auto found = folders_.find(folder);
    // A missing folder is remembered too, as an empty optional, so it is not opened again for each
    // image.
    if (found == folders_.end()) found = folders_.emplace(std::string(folder), ReadFolder(std::string(folder))).first;
    return !found->second || !found->second->contains(name);
}

std::optional<ThumbnailCacheSnapshot::Names> ThumbnailCacheSnapshot::ReadFolder(const std::string& relativeFolder) {
    const std::string folder = FileConstants::GetPathForDocumentsPath(relativeFolder);
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory) return std::nullopt;
    Names names;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        // The name is copied into the set, because the next readdir may overwrite the entry.
        if (name != "." && name != "..") names.emplace(name);
    }
    return names;
}
