#pragma once
// Unpacks a zip archive into an existing folder with libzip. Entries are taken in archive
// order: each name is resolved below the folder before anything is written (ZipEntryName),
// folders are made in turn, and file entries are handed to a few writer threads so that
// inflating and writing several files overlap. The caller's thread does the handing out and
// is the only one that calls the listener. Only folders and regular files are made: an entry
// stored as a symbolic link becomes a file holding the link's text.
//
// The extraction stops at the first refused or failing entry, or when the listener asks; no
// entry is started after that, the files in hand are finished, and the files written stay.
#include "network/ExtractionTarget.h"
#include "network/ZipArchive.h"

#include <cstdint>
#include <filesystem>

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

    // The error texts of entry names that are refused.
    static constexpr const char* kOutside = "IO_ExtractingResultsInOutside";
    static constexpr const char* kFolderWithData = "IO_DirectoryNameWithData";

    // Writer threads at most; file entries being written or waiting for a writer are at most
    // twice as many.
    static constexpr unsigned kMaxWriters = 4;

    // When several entries fail, the result is that of the first in archive order.
    static Result Extract(const std::filesystem::path& archive, const std::filesystem::path& folder,
                          ExtractionTarget::ExistingFile existing, Listener& listener);
};
