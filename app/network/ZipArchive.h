#pragma once
// A zip archive opened read-only with libzip, and the outcome of unpacking from it. A libzip
// handle is not shared between threads: each thread that reads entries opens its own.
#include <zip.h>

#include <filesystem>
#include <memory>
#include <string>

enum class ZipOutcome {
    Done,
    Stopped,       // asked to stop between entries
    FileError,     // the file system refused: missing archive, existing file, bad entry name, ...
    ArchiveError,  // the archive is damaged or not a zip archive
};

struct ZipResult {
    ZipOutcome outcome = ZipOutcome::Done;
    std::string message;  // empty unless an error
    std::string entry;    // the entry's name when the error concerns one

    static ZipResult Fail(ZipOutcome outcome, std::string message, std::string entry = {});
    // "The archive PATH is damaged (REASON); download it again."
    static ZipResult Damaged(const std::filesystem::path& archive, std::string entry, const char* reason);
};

class ZipArchive {
public:
    // Opens `path`; on failure Get() is null and `failure` tells why.
    ZipArchive(const std::filesystem::path& path, ZipResult& failure);

    zip_t* Get() const { return archive_.get(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    struct Closer {
        void operator()(zip_t* archive) const { zip_discard(archive); }
    };
    std::filesystem::path path_;
    std::unique_ptr<zip_t, Closer> archive_;
};
