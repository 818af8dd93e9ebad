/*
 * Walks the entry list of a package without unpacking anything and stops at the first entry that
 * breaks a rule. Each stored name is resolved into path parts, which are then compared with the
 * folders and the one file the application keeps for itself. The answer covers the whole archive,
 * so it must be asked before unpacking starts.
 */
#include "core/DownloadedPackage.h"

#include "core/FileConstants.h"
#include "network/ZipEntryName.h"
#include "network/ZipResult.h"

#include "engine/core/Text.h"
#include "engine/core/ZipArchive.h"
#include "engine/platform/FilePreferenceStore.h"

#include <filesystem>
#include <string_view>

namespace {

// Whether `name` starts with the folder chain `folder` ("save", "AssetBundle/Compress"),
// ignoring letter case as the file systems the application runs on may.
bool IsBelow(const ZipEntryName& name, std::string_view folder) {
    // Whole path parts are compared, so "cached/a" is not below "cache". For
    // "AssetBundle/Compress", the entry "AssetBundle/Compress/a" matches on both parts,
    // "AssetBundle/x" fails on the second, and "AssetBundle" alone runs out of parts.
    std::size_t index = 0;
    for (const std::filesystem::path& part : std::filesystem::path(folder)) {
        if (index >= name.parts.size() || !engine::text::EqualsIgnoringCase(name.parts[index], part.string()))
            return false;
        ++index;
    }
    return true;
}

// The folders whose files the application writes itself: the save files, the cache
// (thumbnails, the resource package) and the packages waiting to be unpacked.
bool IsKeptByTheApplication(const ZipEntryName& name) {
    if (name.parts.empty()) return false;
    // The first part of "save/appData" is "save", so the whole save folder is covered and not just
    // that one file.
    const std::string saveFolder = std::filesystem::path(FileConstants::_appDataFile).begin()->string();
    for (const std::string_view folder : {std::string_view(saveFolder), std::string_view(FileConstants::_cachePath),
                                          std::string_view(FileConstants::_packagePath)})
        if (IsBelow(name, folder)) return true;
    // The preferences file counts only as a file at the top level; the same name inside another
    // folder does not match here.
    return !name.isFolder && name.parts.size() == 1 &&
           engine::text::EqualsIgnoringCase(name.parts.front(), engine::FilePreferenceStore::kFileName);
}

}  // namespace

bool DownloadedPackage::MayUnpack(const std::string& package, std::string& refusal) {
    engine::ZipOpenError failure;
    const std::shared_ptr<engine::ZipArchive> archive = engine::ZipArchive::OpenFile(package, failure);
    if (!archive) {
        refusal = ZipResult::OpenFailed(package, failure).message;
        return false;
    }
    const std::uint64_t count = archive->EntryCount();
    for (std::uint64_t index = 0; index < count; ++index) {
        engine::ZipEntryInfo info;
        std::string reason;
        if (!archive->Stat(index, info, reason)) {
            refusal = reason;
            return false;
        }
        const std::string& entry = info.name;
        const std::optional<ZipEntryName> name = ZipEntryName::Resolve(entry);
        if (!name) {
            refusal = "the entry \"" + entry + "\" would land outside the data directory";
            return false;
        }
        if (IsKeptByTheApplication(*name)) {
            refusal = "the entry \"" + entry + "\" would replace the application's own files (its save files, preferences, cache or waiting packages)";
            return false;
        }
    }
    return true;
}
