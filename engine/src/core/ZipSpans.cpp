/*
 * Parses a zip's central directory and works out the byte range of each entry, from its local
 * header to the end of its data. ReadZipSpans gets the directory's place from ReadDirectoryRecord,
 * walks its headers, lets ReadZip64Extra fill in fields too large for 32 bits and then reads the
 * local header each one points to. The bytes come through the caller's read function, which must
 * refuse ranges outside the archive and deliver exactly the count asked for. The reason is set
 * ahead of a step, so an early return already carries its message. FindOverlap works on the
 * finished ranges.
 */
#include "ZipSpans.h"

#include <algorithm>
#include <numeric>

namespace engine {

namespace {

constexpr std::size_t kEndRecordSize = 22;
// The comment length is a 16-bit field, which bounds how far from the end of the archive the end
// record can start.
constexpr std::size_t kMaxCommentSize = 0xffff;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndRecordSize = 56;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint32_t kMarker32 = 0xffffffff;
constexpr std::uint16_t kZip64ExtraId = 0x0001;

// The caller must make sure that at + width lies within bytes. Works from the highest byte down:
// 34 12 gives 0x12, then 0x1234.
std::uint64_t Little(const std::string& bytes, std::size_t at, int width) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}
std::uint16_t U16(const std::string& bytes, std::size_t at) { return static_cast<std::uint16_t>(Little(bytes, at, 2)); }
std::uint32_t U32(const std::string& bytes, std::size_t at) { return static_cast<std::uint32_t>(Little(bytes, at, 4)); }
std::uint64_t U64(const std::string& bytes, std::size_t at) { return Little(bytes, at, 8); }

bool HasSignature(const std::string& bytes, std::size_t at, char third, char fourth) {
    return bytes.size() >= at + 4 && bytes[at] == 'P' && bytes[at + 1] == 'K' && bytes[at + 2] == third &&
           bytes[at + 3] == fourth;
}

// a + b, or none when it overflows.
std::optional<std::uint64_t> Add(std::uint64_t a, std::uint64_t b) {
    if (a > UINT64_MAX - b) return std::nullopt;
    return a + b;
}

// The directory's place as the archive states it, unchecked until ReadZipSpans compares it with
// the archive size.
struct Directory {
    std::uint64_t entries = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

std::optional<Directory> ReadDirectoryRecord(std::uint64_t archiveSize, const ZipByteReader& read, std::string& reason) {
    reason = "the end of the central directory cannot be found";
    if (archiveSize < kEndRecordSize) return std::nullopt;
    // Only the comment follows the end record, so the record starts within the last 22 + 65535 =
    // 65557 bytes.
    const std::uint64_t tailSize = std::min<std::uint64_t>(archiveSize, kEndRecordSize + kMaxCommentSize);
    const std::uint64_t tailStart = archiveSize - tailSize;
    std::string tail;
    if (!read(tailStart, static_cast<std::size_t>(tailSize), tail)) return std::nullopt;
    // Starts at the last place where a whole record fits and steps back, so the match nearest the
    // end wins and the fixed offsets read below stay inside tail.
    std::size_t at = tail.size() - kEndRecordSize;
    while (!HasSignature(tail, at, '\5', '\6')) {
        if (at == 0) return std::nullopt;
        --at;
    }
    Directory directory{U16(tail, at + 10), U32(tail, at + 16), U32(tail, at + 12)};
    // One field at its maximum is enough to send all three values to the zip64 record.
    const bool zip64 = directory.entries == 0xffff || directory.offset == kMarker32 || directory.size == kMarker32;
    if (!zip64) return directory;

    reason = "the zip64 end of the central directory cannot be read";
    const std::uint64_t endRecord = tailStart + at;
    // The locator stands directly before the end record; this test keeps the subtraction below
    // from wrapping.
    if (endRecord < kZip64LocatorSize) return std::nullopt;
    std::string locator;
    if (!read(endRecord - kZip64LocatorSize, kZip64LocatorSize, locator) || !HasSignature(locator, 0, '\6', '\7'))
        return std::nullopt;
    std::string record;
    if (!read(U64(locator, 8), kZip64EndRecordSize, record) || !HasSignature(record, 0, '\6', '\6')) return std::nullopt;
    return Directory{U64(record, 32), U64(record, 48), U64(record, 40)};
}

// Takes the zip64 values of the fields that hold the 32-bit marker, in the extra field's order.
bool ReadZip64Extra(const std::string& extra, std::uint64_t& size, std::uint64_t& compressed, std::uint64_t& offset) {
    // Each block is a 2-byte id, a 2-byte length and that many bytes of data. Other ids are
    // skipped.
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const std::uint16_t id = U16(extra, at);
        const std::size_t length = U16(extra, at + 2);
        at += 4;
        if (at + length > extra.size()) return false;
        if (id == kZip64ExtraId) {
            std::size_t field = at;
            for (std::uint64_t* value : {&size, &compressed, &offset}) {
                // A field below the marker has no value in the block and takes up no room. If only
                // compressed and offset are marked, compressed is read from the block's bytes 0 to
                // 7 and offset from 8 to 15.
                if (*value != kMarker32) continue;
                if (field + 8 > at + length) return false;
                *value = U64(extra, field);
                field += 8;
            }
            return true;
        }
        at += length;
    }
    // Without a zip64 block, a field still at the marker has no known value, so the entry is
    // refused.
    return size != kMarker32 && compressed != kMarker32 && offset != kMarker32;
}

}  // namespace

std::optional<std::vector<ZipSpan>> ReadZipSpans(std::uint64_t archiveSize, const ZipByteReader& read,
                                                 std::string& reason) {
    const std::optional<Directory> directory = ReadDirectoryRecord(archiveSize, read, reason);
    if (!directory) return std::nullopt;
    reason = "the central directory lies outside the archive";
    const std::optional<std::uint64_t> directoryEnd = Add(directory->offset, directory->size);
    // An entry takes at least 46 bytes, so a directory of 460 bytes can state no more than 10.
    // This bounds the reserve below before any entry has been read.
    if (!directoryEnd || *directoryEnd > archiveSize || directory->entries > directory->size / kCentralHeaderSize)
        return std::nullopt;
    std::string bytes;
    if (!read(directory->offset, static_cast<std::size_t>(directory->size), bytes)) return std::nullopt;

    std::vector<ZipSpan> spans;
    spans.reserve(static_cast<std::size_t>(directory->entries));
    std::size_t at = 0;
    std::string local;
    for (std::uint64_t i = 0; i < directory->entries; ++i) {
        reason = "an entry of the central directory cannot be read";
        if (at + kCentralHeaderSize > bytes.size() || !HasSignature(bytes, at, '\1', '\2')) return std::nullopt;
        const std::size_t nameLength = U16(bytes, at + 28);
        const std::size_t extraLength = U16(bytes, at + 30);
        const std::size_t commentLength = U16(bytes, at + 32);
        const std::size_t next = at + kCentralHeaderSize + nameLength + extraLength + commentLength;
        // Must come before the substr calls, so that the name and extra field lie wholly within
        // bytes.
        if (next > bytes.size()) return std::nullopt;
        ZipSpan span;
        span.size = U32(bytes, at + 24);
        span.compressedSize = U32(bytes, at + 20);
        span.begin = U32(bytes, at + 42);
        span.rawName = bytes.substr(at + kCentralHeaderSize, nameLength);
        if (!ReadZip64Extra(bytes.substr(at + kCentralHeaderSize + nameLength, extraLength), span.size,
                            span.compressedSize, span.begin))
            return std::nullopt;

        reason = "the local header of an entry cannot be read";
        if (!read(span.begin, kLocalHeaderSize, local) || !HasSignature(local, 0, '\3', '\4')) return std::nullopt;
        // The name and extra lengths come from the local header, as they may differ from the
        // central ones. The compressed size can be any 64-bit value, hence the checked Add. With
        // begin 100, a 5-byte name, no extra field and 20 bytes of data, end is 100 + 30 + 5 + 20
        // = 155.
        const std::optional<std::uint64_t> end =
            Add(span.begin + kLocalHeaderSize + U16(local, 26) + U16(local, 28), span.compressedSize);
        if (!end || *end > archiveSize) {
            reason = "the data of an entry runs past the end of the archive";
            return std::nullopt;
        }
        span.end = *end;
        spans.push_back(std::move(span));
        at = next;
    }
    // Drops the message set ahead of the last step, which did not fail.
    reason.clear();
    return spans;
}

// Returns the index in spans of the first entry, by position in the archive, that starts before an
// earlier one ends. Indices are sorted, not the spans, because the directory need not list entries
// in file order.
std::optional<std::size_t> FindOverlap(const std::vector<ZipSpan>& spans) {
    std::vector<std::size_t> order(spans.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Of two entries with the same start, the one later in the directory is reported.
        return spans[a].begin != spans[b].begin ? spans[a].begin < spans[b].begin : a < b;
    });
    std::uint64_t reached = 0;  // the end of the entries placed before
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ZipSpan& span = spans[order[i]];
        // Ends are exclusive, so touching spans pass: with 0-50, 50-80 and 70-90, the second is
        // accepted and the third, starting below 80, is returned.
        if (i > 0 && span.begin < reached) return order[i];
        reached = std::max(reached, span.end);
    }
    return std::nullopt;
}

}  // namespace engine
