#pragma once
// Unpacks a zip archive into an existing folder with libzip. The whole directory is read
// first, and the archive is refused before anything is written when its entries share bytes,
// when a name is both a file and a folder, or when it would not fit the folder's file system
// (ZipPlan). A name listed twice is written once, from its last entry. Then entries are taken
// in archive order: each name is resolved below the folder (ZipEntryName), folders are made in
// turn, and file entries are handed to a few writer threads so that inflating and writing
// several files overlap. The caller's thread does the handing out and
// is the only one that calls the listener. Only folders and regular files are made: an entry
// stored as a symbolic link becomes a file holding the link's text.
//
// The extraction stops at the first refused or failing entry, or when the listener asks; no
// entry is started after that, the files in hand are finished, and the files written stay.
#include "network/ExtractionTarget.h"
#include "network/ZipResult.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>

class ZipExtractor {
public:
    using Outcome = ZipOutcome;
    using Result = ZipResult;

    class Listener {
    public:
        virtual ~Listener() = default;
        // The archive is open and holds `entries` entries (folders included).
        virtual void Opened(std::int64_t entries) { (void)entries; }
        // A file entry has been written; false stops the extraction.
        virtual bool FileWritten() = 0;
    };

    // The room the folder's file system has for new files.
    struct FreeSpace {
        std::uint64_t available = 0;  // bytes an unprivileged process may still use
        std::uint64_t blockSize = 1;  // the unit files are stored in
    };
    using FreeSpaceOf = std::function<FreeSpace(const std::filesystem::path& folder, std::error_code& error)>;
    // statvfs.
    static FreeSpace SystemFreeSpace(const std::filesystem::path& folder, std::error_code& error);

    struct Options {
        ExtractionTarget::ExistingFile existing = ExtractionTarget::ExistingFile::Refuse;
        FreeSpaceOf freeSpace = SystemFreeSpace;  // tests claim less
    };

    // Left free on top of the archive's declared content: the application still has to save
    // (each save is written beside the old file, so needs its size again) and the system needs
    // room, so a package must never leave the device full.
    static constexpr std::uint64_t kKeptFreeBytes = std::uint64_t{64} << 20;

    // Writer threads at most; file entries being written or waiting for a writer are at most
    // twice as many.
    static constexpr unsigned kMaxWriters = 4;

    // When several entries fail, the result is that of the first in archive order.
    static Result Extract(const std::filesystem::path& archive, const std::filesystem::path& folder,
                          const Options& options, Listener& listener);
};
