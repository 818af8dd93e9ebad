#pragma once
// Writes file entries of one archive into a target folder: its own libzip handle, its own view
// of the folder and one fixed buffer through which each entry's data streams, so memory stays
// flat for entries of any size. One writer per thread. A file whose data fails (damage, a full
// disk) is removed again.
#include "network/ExtractionTarget.h"
#include "network/ZipArchive.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

class ZipEntryWriter {
public:
    ZipEntryWriter(std::filesystem::path archive, std::filesystem::path folder, ExtractionTarget::ExistingFile existing);
    ~ZipEntryWriter();
    ZipEntryWriter(const ZipEntryWriter&) = delete;
    ZipEntryWriter& operator=(const ZipEntryWriter&) = delete;

    // Writes entry `index`, named `name`, to `parts` below the folder (resolved by the caller).
    ZipResult Write(zip_uint64_t index, std::span<const std::string> parts, const std::string& name);

private:
    // Opens the archive and the folder on first use.
    const ZipResult* Prepare();
    ZipResult Copy(zip_uint64_t index, int fd, std::span<const std::string> parts, const std::string& name);

    std::filesystem::path archivePath_;
    std::filesystem::path folder_;
    ExtractionTarget::ExistingFile existing_;
    std::optional<ZipArchive> archive_;
    std::optional<ExtractionTarget> target_;
    ZipResult openFailure_;
    std::unique_ptr<char[]> buffer_;
};
