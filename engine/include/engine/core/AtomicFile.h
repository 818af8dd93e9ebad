#pragma once
// Whole-file replacement that a crash cannot tear: the bytes go to a temporary file in the
// same folder ("NAME.tmpXXXXXX"), are flushed to disk, then renamed over the target, and the
// folder is flushed. Missing folders are made. A replaced file keeps its permissions; a new one
// is readable and writable by its owner only.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The replacement written piece by piece, for contents produced as they are written. What is
// written goes on to the disk at once, so the disk writes while the rest is produced and
// Commit() waits only for the last of it. Destroyed without Commit(), it removes the temporary
// file and leaves the old one as it was.
class AtomicFileWriter {
public:
    // Throws FileError (naming the path and the system's reason) when any step fails; the old
    // file is then left as it was.
    explicit AtomicFileWriter(std::filesystem::path path);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    void Write(std::string_view bytes);
    // Flushes the temporary file and renames it over the target.
    void Commit();

private:
    [[noreturn]] void Abandon(std::string_view step, int error);

    std::filesystem::path path_;
    std::string temp_;
    int fd_ = -1;
    std::size_t written_ = 0;
    std::size_t queued_ = 0;  // of the bytes written, those already sent on to the disk
};

// The whole replacement at once; throws FileError as AtomicFileWriter.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that replacements of `path` left behind when their process ended
// half-way (a crash, a kill, a power loss), and logs how many. Call it when the file is read at
// start, before this process writes it.
void RemoveStaleTemporaryFiles(const std::filesystem::path& path);

}  // namespace engine
