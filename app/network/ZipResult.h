#pragma once
// The outcome of unpacking an archive (ZipExtractor), and its error texts.
#include "engine/core/ZipArchive.h"

#include <filesystem>
#include <string>

enum class ZipOutcome {
    Done,
    Stopped,       // asked to stop between entries
    FileError,     // the file system refused: missing archive, existing file, bad entry name, ...
    ArchiveError,  // the archive is damaged or not a zip archive
    NoSpace,       // the target's file system has too little room for the archive's content
};

struct ZipResult {
    ZipOutcome outcome = ZipOutcome::Done;
    std::string message;  // empty unless an error
    std::string entry;    // the entry's name when the error concerns one

    static ZipResult Fail(ZipOutcome outcome, std::string message, std::string entry = {});
    // "The archive PATH is damaged (REASON); download it again."
    static ZipResult Damaged(const std::filesystem::path& archive, std::string entry, const std::string& reason);
    // Damaged, or "Cannot open the archive PATH: REASON" when the file is at fault.
    static ZipResult OpenFailed(const std::filesystem::path& archive, const engine::ZipOpenError& error);
};
