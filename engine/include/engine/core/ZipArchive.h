#pragma once
// A zip archive opened read-only with libzip, from a file or from bytes: its directory, its
// entries looked up by name, and each entry read as a stream, either inflated and checked by
// libzip or raw (the bytes as stored, for a reader that inflates outside the lock). Several
// threads may share one archive: every libzip call goes through one lock, and the directory
// is read once. Entry names are only looked up inside the archive; nothing here touches other
// files.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_file;

namespace engine {

// Why an archive did not open.
struct ZipOpenError {
    // The archive's own fault (not a zip archive, damaged); else the file's (missing, not a
    // regular file, unreadable).
    bool damaged = false;
    std::string reason;  // the system's or libzip's, without the file name
};

// One entry's record in the directory.
struct ZipEntryInfo {
    enum class Method { Stored, Deflated, Other };
    std::uint64_t index = 0;
    // As libzip reads it: UTF-8, or a name not marked so taken as code page 437 (which turns
    // control bytes into printable characters).
    std::string name;
    std::string rawName;  // the name's bytes as they stand in the archive
    std::uint64_t size = 0;  // declared, uncompressed
    std::uint64_t compressedSize = 0;
    std::uint32_t crc = 0;
    Method method = Method::Other;
    bool encrypted = false;
};

class ZipArchive {
public:
    // One entry open for reading; closes itself. The archive must outlive it.
    class Entry {
    public:
        Entry() = default;
        Entry(Entry&& other) noexcept;
        Entry& operator=(Entry&&) = delete;
        ~Entry();
        explicit operator bool() const { return file_ != nullptr; }
        // Bytes read, 0 at the end, -1 on error (then Error() tells why).
        std::int64_t Read(void* buffer, std::uint64_t size);
        std::string Error() const;

    private:
        friend class ZipArchive;
        Entry(const ZipArchive* archive, zip_file* file) : archive_(archive), file_(file) {}
        const ZipArchive* archive_ = nullptr;
        zip_file* file_ = nullptr;
    };

    // Null with `error` set.
    static std::shared_ptr<ZipArchive> OpenFile(const std::filesystem::path& file, ZipOpenError& error);
    static std::shared_ptr<ZipArchive> OpenMemory(std::vector<std::uint8_t> bytes, ZipOpenError& error);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The file it was opened from; empty for bytes.
    const std::filesystem::path& Path() const { return path_; }
    std::uint64_t EntryCount() const;
    // The entry of exactly this (raw) name.
    std::optional<std::uint64_t> Locate(std::string_view name) const;
    // False, with the reason, when the record cannot be read.
    bool Stat(std::uint64_t index, ZipEntryInfo& info, std::string& reason) const;
    // `raw`: the entry's bytes as stored, unchecked; else inflated and checked by libzip.
    // An empty entry, with the reason, on failure.
    Entry Open(std::uint64_t index, bool raw, std::string& reason) const;

    // Whether every entry's bytes (local header and stored data) lie apart from every other's,
    // as in any archive a tool writes; else false with the reason, and in `entry` the raw name
    // of an entry that overlaps another. Entries that share data (one local entry listed many
    // times) unpack to far more than the archive holds.
    bool EntriesLieApart(std::string& entry, std::string& reason) const;

private:
    struct Source;
    ZipArchive(zip* archive, std::unique_ptr<Source> source, std::filesystem::path path);
    // Reads `count` bytes at `offset` beside libzip; false when they are not all there.
    bool ReadAt(std::uint64_t offset, std::size_t count, std::string& out) const;

    zip* archive_;
    std::unique_ptr<Source> source_;  // the file's descriptor or the bytes
    std::filesystem::path path_;
    mutable std::mutex mutex_;
};

}  // namespace engine
