#include "boot/ResourcePackage.h"

#include "core/FileConstants.h"
#include "network/ZipEntryName.h"
#include "network/ZipResult.h"

#include "engine/core/Text.h"
#include "engine/core/ZipArchive.h"
#include "engine/platform/FilePreferenceStore.h"

#include <filesystem>

namespace {

// The first folder of the save files ("save/appData" ...).
std::string SaveFolder() { return std::filesystem::path(FileConstants::_appDataFile).begin()->string(); }

// Whether the entry would write into the save folder or over the preferences.
bool IsKeptByTheApplication(const ZipEntryName& name) {
    if (name.parts.empty()) return false;
    if (engine::text::EqualsIgnoringCase(name.parts.front(), SaveFolder())) return true;
    return !name.isFolder && name.parts.size() == 1 &&
           engine::text::EqualsIgnoringCase(name.parts.front(), engine::FilePreferenceStore::kFileName);
}

}  // namespace

bool ResourcePackage::MayUnpack(const std::string& package, std::string& refusal) {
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
            refusal = "the entry \"" + entry + "\" would replace the application's save files or preferences";
            return false;
        }
    }
    return true;
}
