#include "boot/ResourcePackage.h"

#include "core/FileConstants.h"
#include "core/TextCompare.h"
#include "network/ZipArchive.h"
#include "network/ZipEntryName.h"

#include "engine/platform/FilePreferenceStore.h"

#include <filesystem>

namespace {

// The first folder of the save files ("save/appData" ...).
std::string SaveFolder() { return std::filesystem::path(FileConstants::_appDataFile).begin()->string(); }

// Whether the entry would write into the save folder or over the preferences.
bool IsKeptByTheApplication(const ZipEntryName& name) {
    if (name.parts.empty()) return false;
    if (EqualsIgnoringCase(name.parts.front(), SaveFolder())) return true;
    return !name.isFolder && name.parts.size() == 1 &&
           EqualsIgnoringCase(name.parts.front(), engine::FilePreferenceStore::kFileName);
}

}  // namespace

bool ResourcePackage::MayUnpack(const std::string& package, std::string& refusal) {
    ZipResult failure;
    const ZipArchive archive(package, failure);
    if (!archive.IsOpen()) {
        refusal = failure.message;
        return false;
    }
    const zip_int64_t count = archive.EntryCount();
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        std::string reason;
        if (!archive.Stat(static_cast<zip_uint64_t>(index), stat, reason)) {
            refusal = reason;
            return false;
        }
        const std::string entry = stat.name ? stat.name : "";
        const std::optional<ZipEntryName> name = ZipEntryName::Resolve(entry);
        if (!name) {
            refusal = "the entry \"" + entry + "\" would land outside the data directory";
            return false;
        }
        if (IsKeptByTheApplication(*name)) {
            refusal = "the entry \"" + entry + "\" would replace the application's save files or preferences";
            return false;
        }
    }
    return true;
}
