/*
 * Builds a PNG in memory from an image's RGBA bytes. Each row is first rewritten as differences
 * from its neighbours, which deflate packs better than raw colours, and is given the number of the
 * filter used. The filtered rows are then compressed as one zlib stream and wrapped in chunks
 * behind the signature. IHDR has to come first and IEND last for a decoder to accept the result.
 */
#include "Png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace contentkit {
namespace {

// Highest byte first, the order PNG uses for its numbers: 400 becomes 0, 0, 1, 144.
void PutUint32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    PutUint32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum starts here because it covers the type and the data but not the length before
    // them.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    PutUint32(out, static_cast<std::uint32_t>(crc));
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. Decoders repeat the same
// choice, so the order of the tests must stay. For a = 10, b = 20, c = 10 the estimate is 20, and
// b is returned.
std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Rows filtered with the filter whose output has the smallest sum of absolute values (the
// usual heuristic), each row prefixed by its filter type.
std::vector<std::uint8_t> FilteredRows(const Image& image) {
    const std::size_t stride = static_cast<std::size_t>(image.Width()) * 4;
    const std::vector<std::uint8_t>& pixels = image.Pixels();
    std::vector<std::uint8_t> out;
    out.reserve((stride + 1) * image.Height());
    std::array<std::vector<std::uint8_t>, 5> candidates;
    for (auto& candidate : candidates) candidate.resize(stride);
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint8_t* row = &pixels[y * stride];
        const std::uint8_t* above = y > 0 ? &pixels[(y - 1) * stride] : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            // Four bytes back is the same channel of the pixel to the left. Neighbours outside the
            // picture count as 0, as decoders assume.
            const int left = i >= 4 ? row[i - 4] : 0;
            const int up = above ? above[i] : 0;
            const int upLeft = above && i >= 4 ? above[i - 4] : 0;
            candidates[0][i] = row[i];
            candidates[1][i] = static_cast<std::uint8_t>(row[i] - left);
            candidates[2][i] = static_cast<std::uint8_t>(row[i] - up);
            // The sum is taken as int, so it can pass 255 before it is halved; the difference then
            // wraps modulo 256, which a decoder undoes.
            candidates[3][i] = static_cast<std::uint8_t>(row[i] - (left + up) / 2);
            candidates[4][i] = static_cast<std::uint8_t>(row[i] - Paeth(left, up, upLeft));
        }
        std::size_t best = 0;
        long bestScore = -1;
        for (std::size_t filter = 0; filter < candidates.size(); ++filter) {
            long score = 0;
            // Bytes are weighed as signed differences, so 250 counts as 6 and not as 250.
            for (std::uint8_t value : candidates[filter]) score += value < 128 ? value : 256 - value;
            // A tie keeps the lower filter number. The index is also PNG's filter type, so the
            // order of `candidates` must not change.
            if (bestScore < 0 || score < bestScore) best = filter, bestScore = score;
        }
        out.push_back(static_cast<std::uint8_t>(best));
        out.insert(out.end(), candidates[best].begin(), candidates[best].end());
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
    const std::vector<std::uint8_t> raw = FilteredRows(image);
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib could not compress a picture");
    // compress2 has replaced the upper bound with the size really used; the unused tail must not
    // get into the chunk.
    compressed.resize(compressedSize);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    PutUint32(header, static_cast<std::uint32_t>(image.Width()));
    PutUint32(header, static_cast<std::uint32_t>(image.Height()));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", compressed);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace contentkit
