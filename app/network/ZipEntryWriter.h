#pragma once
// Writes file entries of a shared archive into a target folder; one writer per thread. Stored
// and deflated entries are read raw through the archive's lock and inflated here, with the
// size and CRC checked here, so that several writers inflate at once; other methods are left
// to libzip. Data streams through fixed buffers, so memory stays flat for entries of any
// size. A file whose data fails (damage, a full disk) is removed again.
#include "network/ExtractionTarget.h"
#include "network/ZipArchive.h"

#include <zlib.h>

#include <memory>
#include <optional>
#include <span>
#include <string>

class ZipEntryWriter {
public:
    ZipEntryWriter(const ZipArchive& archive, std::filesystem::path folder, ExtractionTarget::ExistingFile existing);
    ~ZipEntryWriter();
    ZipEntryWriter(const ZipEntryWriter&) = delete;
    ZipEntryWriter& operator=(const ZipEntryWriter&) = delete;

    // Writes the entry of `stat`, named `name`, to `parts` below the folder (resolved by the
    // caller).
    ZipResult Write(const zip_stat_t& stat, std::span<const std::string> parts, const std::string& name);

private:
    // Opens the folder and makes the buffers on first use.
    const ZipResult* Prepare();
    // Streams the entry into `fd`: an empty reason when all went well, else the archive's fault
    // (`damaged`) or the file's.
    std::string Copy(const zip_stat_t& stat, int fd, bool& damaged);
    // Inflates into `fd`, stopping before more than `expected` bytes are written.
    std::string Inflate(ZipArchive::Entry& entry, int fd, zip_uint64_t expected, zip_uint64_t& size, uLong& crc,
                        bool& damaged);

    const ZipArchive& archive_;
    std::filesystem::path folder_;
    ExtractionTarget::ExistingFile existing_;
    std::optional<ExtractionTarget> target_;
    ZipResult openFailure_;
    std::unique_ptr<char[]> input_;
    std::unique_ptr<char[]> output_;
    std::optional<z_stream> inflater_;
};
