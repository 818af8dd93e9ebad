#pragma once
// Where each entry of a zip archive lies in its bytes: from its local header to the end of its
// stored data. Read from the central directory (the last end record, zip64 included) and each
// entry's local header; libzip keeps these offsets to itself. Used to refuse archives whose
// entries share bytes, which unpack to far more than they hold.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ZipSpan {
    std::uint64_t begin = 0;  // the local header
    std::uint64_t end = 0;    // just past the stored data
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::string rawName;  // as the central directory holds it
};

// Reads `count` bytes at `offset` into `out`; false when they are not all there.
using ZipByteReader = std::function<bool(std::uint64_t offset, std::size_t count, std::string& out)>;

// The spans of the entries in central-directory order; none, with the reason, when the
// directory or a local header cannot be read.
std::optional<std::vector<ZipSpan>> ReadZipSpans(std::uint64_t archiveSize, const ZipByteReader& read,
                                                 std::string& reason);

// The position in `spans` of an entry that begins before an entry placed earlier in the
// archive ends; none when all lie apart.
std::optional<std::size_t> FindOverlap(const std::vector<ZipSpan>& spans);

}  // namespace engine
