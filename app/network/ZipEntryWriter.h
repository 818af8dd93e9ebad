#pragma once
// Writes file entries of a shared archive into a target folder; one writer per thread. Stored
// and deflated entries are read raw through the archive's lock and inflated here, with the
// size and CRC checked here, so that several writers inflate at once; other methods are left
// to libzip. Data streams through fixed buffers, so memory stays flat for entries of any
// size. A file whose data fails (damage, a full disk) is removed again.
#include "network/ExtractionTarget.h"
#include "network/ZipResult.h"

#include "engine/core/ZipArchive.h"

#include <zlib.h>

#include <memory>
#include <optional>
#include <span>
#include <string>

class ZipEntryWriter {
public:
    ZipEntryWriter(const engine::ZipArchive& archive, std::filesystem::path folder,
                   ExtractionTarget::ExistingFile existing);
    ~ZipEntryWriter();
    ZipEntryWriter(const ZipEntryWriter&) = delete;
    ZipEntryWriter& operator=(const ZipEntryWriter&) = delete;

    // Writes the entry of `info` to `parts` below the folder (resolved by the caller).
    ZipResult Write(const engine::ZipEntryInfo& info, std::span<const std::string> parts);

private:
    // Opens the folder and makes the buffers on first use.
    const ZipResult* Prepare();
    // Streams the entry into `fd`: an empty reason when all went well, else the archive's fault
    // (`damaged`) or the file's.
    std::string Copy(const engine::ZipEntryInfo& info, int fd, bool& damaged);
    // Inflates into `fd`, stopping before more than `expected` bytes are written.
    std::string Inflate(engine::ZipArchive::Entry& entry, int fd, std::uint64_t expected, std::uint64_t& size,
                        uLong& crc, bool& damaged);

    const engine::ZipArchive& archive_;
    std::filesystem::path folder_;
    ExtractionTarget::ExistingFile existing_;
    std::optional<ExtractionTarget> target_;
    ZipResult openFailure_;
    std::unique_ptr<char[]> input_;
    std::unique_ptr<char[]> output_;
    std::optional<z_stream> inflater_;
};
