/*
 * Reads one entry of an open zip container into memory, in slices or in one go. Opening looks up
 * the entry's size and refuses oversized ones, then hands the open entry to a reader that shares
 * ownership of the archive. Each slice is appended to one buffer until that size is reached, and
 * the finished buffer is moved out to the caller. The whole-entry path uses the same reader with a
 * single slice as large as the entry.
 */
#include "ZipEntryReader.h"

#include <algorithm>

namespace engine {
namespace {

class ZipSliceReader : public SliceReader {
public:
    ZipSliceReader(std::shared_ptr<ZipArchive> archive, ZipArchive::Entry entry, std::uint64_t size)
        : archive_(std::move(archive)), entry_(std::move(entry)), size_(size) {
        bytes_.reserve(size);
    }
    std::uint64_t Size() const override { return size_; }
    std::uint64_t Done() const override { return bytes_.size(); }
    std::vector<std::uint8_t> Take() override { return std::move(bytes_); }

    // False with `error` set on damaged data (a bad CRC is found when the end is read).
    bool ReadSome(std::size_t count, std::string& error) override {
        const std::size_t start = bytes_.size();
        // A count past the end is cut to what is left: with a size of 10, 8 bytes held and a count
        // of 5, 2 are read.
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - start));
        bytes_.resize(start + wanted);
        std::size_t done = 0;
        // One read may give fewer bytes than asked for, so this goes on until the slice is full.
        while (done < wanted) {
            const std::int64_t got = entry_.Read(bytes_.data() + start + done, wanted - done);
            if (got <= 0) {
                error = got < 0 ? entry_.Error() : "the entry ends early";
                // Drops the part of the slice that was never filled, so Done counts only bytes
                // really read.
                bytes_.resize(start + done);
                return false;
            }
            done += static_cast<std::size_t>(got);
        }
        // The CRC is checked when the end of the data is read: one more read confirms it.
        if (Finished()) {
            std::uint8_t extra;
            const std::int64_t got = entry_.Read(&extra, 1);
            if (got != 0) {
                error = got < 0 ? entry_.Error() : "the entry holds more data than its directory says";
                return false;
            }
        }
        return true;
    }

private:
    std::shared_ptr<ZipArchive> archive_;  // declared before the entry, which it outlives
    ZipArchive::Entry entry_;
    std::uint64_t size_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<SliceReader> OpenZipEntry(const std::shared_ptr<ZipArchive>& archive, std::uint64_t index,
                                          std::string& error) {
    ZipEntryInfo info;
    if (!archive->Stat(index, info, error)) return nullptr;
    // Checked before the reader is made, because its constructor reserves the full size at once.
    if (info.size > kMaxAssetEntryBytes) {
        error = "the entry is " + std::to_string(info.size) + " bytes, more than the " +
                std::to_string(kMaxAssetEntryBytes) + " an asset may have";
        return nullptr;
    }
    ZipArchive::Entry entry = archive->Open(index, false, error);
    if (!entry) return nullptr;
    return std::make_unique<ZipSliceReader>(archive, std::move(entry), info.size);
}

bool ReadZipEntry(const std::shared_ptr<ZipArchive>& archive, std::uint64_t index, std::vector<std::uint8_t>& out,
                  std::string& error) {
    std::unique_ptr<SliceReader> reader = OpenZipEntry(archive, index, error);
    // Whichever step failed has set the error, and `out` keeps its old contents.
    if (!reader || !reader->ReadSome(static_cast<std::size_t>(reader->Size()), error)) return false;
    out = reader->Take();
    return true;
}

}  // namespace engine
