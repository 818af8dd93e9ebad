#pragma once
// A zip archive opened read-only with libzip, shared by the threads that unpack it: every
// libzip call goes through one lock, so the central directory is read once. Entries can be
// opened raw (their bytes as stored, to be inflated outside the lock) or inflated by libzip.
// Also the outcome of unpacking from an archive.
#include <zip.h>

#include <filesystem>
#include <memory>
#include <mutex>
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
};

class ZipArchive {
public:
    // One entry open for reading; closes itself.
    class Entry {
    public:
        Entry() = default;
        Entry(Entry&& other) noexcept;
        Entry& operator=(Entry&&) = delete;
        ~Entry();
        explicit operator bool() const { return file_ != nullptr; }
        // Bytes read, 0 at the end, -1 on error (then Error() tells why).
        zip_int64_t Read(void* buffer, zip_uint64_t size);
        std::string Error() const;

    private:
        friend class ZipArchive;
        Entry(const ZipArchive* archive, zip_file_t* file) : archive_(archive), file_(file) {}
        const ZipArchive* archive_ = nullptr;
        zip_file_t* file_ = nullptr;
    };

    // Opens `path`; on failure IsOpen() is false and `failure` tells why.
    ZipArchive(const std::filesystem::path& path, ZipResult& failure);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool IsOpen() const { return archive_ != nullptr; }
    const std::filesystem::path& Path() const { return path_; }
    zip_int64_t EntryCount() const;
    // The entry's record from the central directory; false, with the reason, if unreadable.
    // The entry's name as its bytes stand in the archive, before libzip reads a name not marked
    // as UTF-8 as code page 437 (which turns control bytes into printable characters).
    std::string RawName(zip_uint64_t index) const;
    bool Stat(zip_uint64_t index, zip_stat_t& stat, std::string& reason) const;
    // `raw`: the entry's bytes as stored, unchecked; else inflated and checked by libzip.
    // An empty entry, with the reason, on failure.
    Entry Open(zip_uint64_t index, bool raw, std::string& reason) const;
    // Whether every entry's bytes (local header and stored data) lie apart from every other's,
    // as in any archive a tool writes; else false with the reason, and in `entry` the raw name
    // of an entry that overlaps another. Entries that share data (one local entry listed many
    // times) unpack to far more than the archive holds.
    bool EntriesLieApart(std::string& entry, std::string& reason) const;

private:
    struct Closer {
        void operator()(zip_t* archive) const { zip_discard(archive); }
    };
    std::filesystem::path path_;
    std::unique_ptr<zip_t, Closer> archive_;
    int fd_ = -1;  // the archive's own descriptor, for reading beside libzip
    mutable std::mutex mutex_;
};
