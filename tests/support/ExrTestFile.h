/*
 * Builds an OpenEXR file in memory as a byte vector. Write takes a Picture, emits the header
 * attributes through Writer, reserves an offset table of zeros, then appends the chunks and fills
 * in each table entry as its chunk's position becomes known. Gradient and Sample make pictures to
 * pass to it. Channel order matters throughout: the header list and the pixel data have to agree,
 * so the channels are sorted once, before anything is written.
 */
#pragma once
// Writes small scanline OpenEXR files for the picture tests: the header attributes every file
// carries, the offset table, the chunks (one line each, 16 with ZIP), uncompressed or ZIP/ZIPS.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

namespace engine::test::exr {

enum PixelType : std::int32_t { kUint = 0, kHalf = 1, kFloat = 2 };

struct Channel {
    // Write reads the values with at(), so a channel with fewer than width × height of them throws
    // std::out_of_range.
    std::string name;
    std::vector<float> values;  // width × height, rows from the top
};

// Gradient and Sample initialise the first four fields by position, so their order must stay as it
// is.
struct Picture {
    int width = 1;
    int height = 1;
    std::int32_t pixelType = kHalf;
    std::vector<Channel> channels;
    std::int32_t xMin = 0;  // the data window's corner
    std::int32_t yMin = 0;
    // Only changes the version word in the header; the data is still laid out as scanlines.
    std::uint32_t versionFlags = 0;  // e.g. 0x200 marks a tiled file
    std::uint8_t compression = 0;    // 0 NONE, 2 ZIPS, 3 ZIP
};

// Normal values only (what the tests use), or zero.
inline std::uint16_t ToHalf(float value) {
    // Zero has a stored exponent of 0, which the rebiasing below would turn into -112, so it needs
    // its own case. Negative zero comes out as plain zero.
    if (value == 0) return 0;
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t sign = (bits >> 16) & 0x8000u;
    // Moves the exponent from the float bias of 127 to the half bias of 15. For 1.5f the stored
    // 127 becomes 15 and the top ten mantissa bits are 0x200, giving 0x3e00. The lower 13 mantissa
    // bits are cut off, not rounded.
    const int exponent = static_cast<int>((bits >> 23) & 0xff) - 127 + 15;
    return static_cast<std::uint16_t>(sign | static_cast<std::uint32_t>(exponent) << 10 | ((bits >> 13) & 0x3ffu));
}

class Writer {
public:
    std::vector<std::uint8_t> bytes;
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U32(std::uint32_t v) {
        // Lowest byte first, as OpenEXR stores its integers, whatever the host's byte order.
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void Name(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        U8(0);
    }
    // The value is built in a Writer of its own because its size has to be written ahead of its
    // bytes.
    void Attribute(const std::string& name, const std::string& type, const Writer& value) {
        Name(name);
        Name(type);
        U32(static_cast<std::uint32_t>(value.bytes.size()));
        bytes.insert(bytes.end(), value.bytes.begin(), value.bytes.end());
    }
};

inline std::vector<std::uint8_t> Write(Picture picture) {
    // The format lists channels in alphabetical order, so R, G, B is stored as B, G, R. The
    // picture is taken by value so that the caller's order is left alone.
    std::sort(picture.channels.begin(), picture.channels.end(),
              [](const Channel& a, const Channel& b) { return a.name < b.name; });
    Writer out;
    for (std::uint8_t b : {0x76, 0x2f, 0x31, 0x01}) out.U8(b);
    // The low byte holds the format version, 2; the flags occupy the bits above it.
    out.U32(2 | picture.versionFlags);

    Writer channels;
    for (const Channel& channel : picture.channels) {
        channels.Name(channel.name);
        channels.U32(static_cast<std::uint32_t>(picture.pixelType));
        channels.U32(0);  // pLinear, reserved
        // Sampling of 1 in x and in y: the channel has a value for every pixel.
        channels.U32(1);
        channels.U32(1);
    }
    // An empty name ends the channel list, just as the single zero byte after the last attribute
    // ends the header.
    channels.U8(0);
    out.Attribute("channels", "chlist", channels);
    Writer compression;
    compression.U8(picture.compression);
    out.Attribute("compression", "compression", compression);
    Writer window;
    window.U32(static_cast<std::uint32_t>(picture.xMin));
    window.U32(static_cast<std::uint32_t>(picture.yMin));
    // The window's corners are inclusive: xMin 0 with a width of 2 gives xMax 1.
    window.U32(static_cast<std::uint32_t>(picture.xMin + picture.width - 1));
    window.U32(static_cast<std::uint32_t>(picture.yMin + picture.height - 1));
    out.Attribute("dataWindow", "box2i", window);
    out.Attribute("displayWindow", "box2i", window);
    Writer lineOrder;
    lineOrder.U8(0);  // increasing y
    out.Attribute("lineOrder", "lineOrder", lineOrder);
    Writer one;
    one.U32(0x3f800000);  // 1.0f
    out.Attribute("pixelAspectRatio", "float", one);
    Writer center;
    center.U32(0);
    center.U32(0);
    out.Attribute("screenWindowCenter", "v2f", center);
    out.Attribute("screenWindowWidth", "float", one);
    out.U8(0);

    const int perChunk = picture.compression == 3 ? 16 : 1;
    // Rounds up, so 20 lines with ZIP make (20 + 15) / 16 = 2 chunks, the second holding the last
    // 4 lines.
    const int chunks = (picture.height + perChunk - 1) / perChunk;
    const std::size_t table = out.bytes.size();
    for (int i = 0; i < chunks; ++i) out.U64(0);
    for (int chunk = 0; chunk < chunks; ++chunk) {
        Writer raw;
        const int first = chunk * perChunk;
        // Within a line, one channel's values for the whole width come before the next channel's.
        for (int y = first; y < std::min(picture.height, first + perChunk); ++y)
            for (const Channel& channel : picture.channels)
                for (int x = 0; x < picture.width; ++x) {
                    const float value = channel.values.at(static_cast<std::size_t>(y * picture.width + x));
                    if (picture.pixelType == kHalf) {
                        const std::uint16_t half = ToHalf(value);
                        raw.U8(static_cast<std::uint8_t>(half));
                        raw.U8(static_cast<std::uint8_t>(half >> 8));
                    } else {
                        std::uint32_t bits;
                        std::memcpy(&bits, &value, sizeof bits);
                        raw.U32(bits);
                    }
                }
        std::vector<std::uint8_t> data = raw.bytes;
        if (picture.compression != 0) {
            // Even bytes, then odd bytes, delta-coded, deflated; kept only when smaller.
            std::vector<std::uint8_t> split;
            // Grouping the low bytes and the high bytes of the values puts similar bytes side by
            // side, which deflate packs better.
            for (std::size_t i = 0; i < raw.bytes.size(); i += 2) split.push_back(raw.bytes[i]);
            for (std::size_t i = 1; i < raw.bytes.size(); i += 2) split.push_back(raw.bytes[i]);
            // Runs from the end so that split[i - 1] still holds its original byte when it is
            // subtracted. Bytes 10, 12 become 10, 130 (12 - 10 + 128); the first byte stays as it
            // is.
            for (std::size_t i = split.size(); i-- > 1;) split[i] = static_cast<std::uint8_t>(split[i] - split[i - 1] + 128);
            // Goes in as the buffer's capacity and comes back from compress2 as the number of
            // bytes used.
            uLongf size = compressBound(static_cast<uLong>(split.size()));
            std::vector<std::uint8_t> deflated(size);
            compress2(deflated.data(), &size, split.data(), static_cast<uLong>(split.size()), 9);
            deflated.resize(size);
            // A reader recognises a chunk stored raw by its size being the full uncompressed size,
            // so a deflated result of equal length must not be used.
            if (deflated.size() < data.size()) data = deflated;
        }
        const std::uint64_t offset = out.bytes.size();
        // Offsets count from the start of the file to the chunk's line number. The data pointer is
        // fetched anew each time because appending chunks may move the buffer.
        std::memcpy(out.bytes.data() + table + 8 * static_cast<std::size_t>(chunk), &offset, 8);  // little-endian host
        // Line numbers are in data window coordinates: with yMin 5, the second ZIP chunk starts at
        // 21.
        out.U32(static_cast<std::uint32_t>(picture.yMin + first));
        out.U32(static_cast<std::uint32_t>(data.size()));
        out.bytes.insert(out.bytes.end(), data.begin(), data.end());
    }
    return out.bytes;
}

// A `width` × `height` gradient of R = x / (width - 1), G = y / (height - 1), B = 0.5 (no alpha):
// big and smooth enough that ZIP shrinks it.
inline Picture Gradient(int width, int height, std::int32_t pixelType) {
    // Width and height must both be at least 2, since the values are divided by one less than
    // each.
    Picture picture{width, height, pixelType, {{"R", {}}, {"G", {}}, {"B", {}}}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            picture.channels[0].values.push_back(static_cast<float>(x) / static_cast<float>(width - 1));
            picture.channels[1].values.push_back(static_cast<float>(y) / static_cast<float>(height - 1));
            picture.channels[2].values.push_back(0.5f);
        }
    return picture;
}

// A 2 × 2 picture: red, green / blue at half, white over 1 with alpha 0.5 (no alpha when
// `withAlpha` is false).
inline Picture Sample(std::int32_t pixelType, bool withAlpha) {
    // The first pixel's blue of -1 and the last pixel's red of 2 and green of 1.5 lie outside 0 to
    // 1.
    Picture picture{2, 2, pixelType, {{"R", {1, 0, 0, 2}}, {"G", {0, 1, 0, 1.5f}}, {"B", {-1, 0, 0.5f, 1}}}};
    if (withAlpha) picture.channels.push_back({"A", {1, 1, 0.25f, 0.5f}});
    return picture;
}

}  // namespace engine::test::exr
