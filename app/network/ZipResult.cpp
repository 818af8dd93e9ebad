/*
 * Builds the failure results and their messages; damage goes through one shared wording, whether
 * it is found on opening or later.
 */
#include "network/ZipResult.h"

#include <fmt/format.h>

ZipResult ZipResult::Fail(ZipOutcome outcome, std::string message, std::string entry) {
    return {outcome, std::move(message), std::move(entry)};
}

ZipResult ZipResult::Damaged(const std::filesystem::path& archive, std::string entry, const std::string& reason) {
    return Fail(ZipOutcome::ArchiveError,
                fmt::format("The archive {0} is damaged ({1}); download it again.", archive.string(), reason),
                std::move(entry));
}

ZipResult ZipResult::OpenFailed(const std::filesystem::path& archive, const engine::ZipOpenError& error) {
    // Only a damaged archive advises a new download; other opening errors pass on the reason as a
    // FileError.
    if (error.damaged) return Damaged(archive, "", error.reason);
    return Fail(ZipOutcome::FileError, fmt::format("Cannot open the archive {0}: {1}", archive.string(), error.reason));
}
