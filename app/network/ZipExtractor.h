#pragma once
// Unpacks a zip archive into an existing folder with libzip, entry by entry in archive order.
// Every entry name is resolved below the folder before anything is written (ZipEntryName);
// entry data streams through one fixed buffer, so memory stays flat for entries of any size.
// Only folders and regular files are made: an entry stored as a symbolic link becomes a file
// holding the link's text. A file whose data fails (damage, a full disk) is removed again;
// the files written before it stay.
#include "network/ExtractionTarget.h"

#include <cstdint>
#include <filesystem>
#include <string>

class ZipExtractor {
public:
    enum class Outcome {
        Done,
        Stopped,       // the listener asked to stop
        FileError,     // the file system refused: missing archive, existing file, bad entry name, ...
        ArchiveError,  // the archive is damaged or not a zip archive
    };
    struct Result {
        Outcome outcome = Outcome::Done;
        std::string message;  // empty unless an error
        std::string entry;    // the entry's name when the error concerns one
    };

    class Listener {
    public:
        virtual ~Listener() = default;
        // The archive is open and holds `entries` entries (folders included).
        virtual void Opened(std::int64_t entries) { (void)entries; }
        // A file entry has been written; false stops the extraction after it.
        virtual bool FileWritten() = 0;
    };

    // The error texts of entry names that are refused.
    static constexpr const char* kOutside = "IO_ExtractingResultsInOutside";
    static constexpr const char* kFolderWithData = "IO_DirectoryNameWithData";

    static Result Extract(const std::filesystem::path& archive, const std::filesystem::path& folder,
                          ExtractionTarget::ExistingFile existing, Listener& listener);
};
