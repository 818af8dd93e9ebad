#pragma once
// A read-only zip container (libzip) opened from a file or from bytes, its entries looked up
// by name and read whole or a slice at a time. Entry names are only looked up inside the
// container; nothing here touches other files. Engine sources only; main thread only.
#include "AsyncSteps.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_file;

namespace engine {

class ZipArchive : public std::enable_shared_from_this<ZipArchive> {
public:
    // Null with `error` set (the system's or libzip's reason, without the file name).
    static std::shared_ptr<ZipArchive> OpenFile(const std::filesystem::path& file, std::string& error);
    static std::shared_ptr<ZipArchive> OpenMemory(std::vector<std::uint8_t> bytes, std::string& error);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    std::optional<std::uint64_t> Locate(std::string_view entry) const;
    // The entry's uncompressed size.
    std::uint64_t Size(std::uint64_t index) const;

    // The whole entry; false with `error` set when it cannot be read (damaged data, bad CRC).
    bool ReadAll(std::uint64_t index, std::vector<std::uint8_t>& out, std::string& error);

    // Reads one entry a slice at a time. Keeps the archive open while it exists.
    class Reader : public SliceReader {
    public:
        ~Reader() override;
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        std::uint64_t Size() const override { return size_; }
        std::uint64_t Done() const override { return bytes_.size(); }
        // False with `error` set on damaged data (a bad CRC is found when the end is read).
        bool ReadSome(std::size_t count, std::string& error) override;
        std::vector<std::uint8_t> Take() override { return std::move(bytes_); }

    private:
        friend class ZipArchive;
        Reader(std::shared_ptr<ZipArchive> archive, zip_file* file, std::uint64_t size);
        std::shared_ptr<ZipArchive> archive_;
        zip_file* file_;
        std::uint64_t size_;
        std::vector<std::uint8_t> bytes_;
    };
    // Null with `error` set when the entry cannot be opened.
    static std::unique_ptr<Reader> OpenEntry(const std::shared_ptr<ZipArchive>& archive, std::uint64_t index,
                                             std::string& error);

    // Entries larger than this are refused rather than read into memory.
    static constexpr std::uint64_t kMaxEntryBytes = std::uint64_t{1} << 30;

private:
    ZipArchive(zip* archive, std::shared_ptr<std::vector<std::uint8_t>> bytes)
        : archive_(archive), bytes_(std::move(bytes)) {}
    zip* archive_;
    std::shared_ptr<std::vector<std::uint8_t>> bytes_;  // the container of an archive from memory
};

}  // namespace engine
