/*
 * Decodes OpenEXR bytes into an 8-bit RGBA picture. DecodeExr checks the version word, lets
 * ReadHeader collect channels, compression and data window, works out where each channel lies in a
 * scanline, and then follows the offset table chunk by chunk. A compressed chunk goes through zlib
 * and Unpredict, and ConvertLine turns each line into bytes. Input is read through Reader, whose
 * failure sticks, so a group of reads needs just one Ok() check before its values are used. Errors
 * are worded by Fail.
 */
#include "ExrImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include <zlib.h>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic{0x76, 0x2f, 0x31, 0x01};
// These flags are bits of the version word above its low byte, which holds the version number.
constexpr std::uint32_t kTiledFlag = 0x200;
// Raises the limit for attribute and type names in the header from 31 to 255 characters.
constexpr std::uint32_t kLongNamesFlag = 0x400;
constexpr std::uint32_t kDeepFlag = 0x800;
constexpr std::uint32_t kMultipartFlag = 0x1000;
// Lightmaps are small; this keeps a damaged header from asking for a huge picture.
constexpr std::int64_t kMaxSide = 8192;
// Both limits apply: 8192 x 2048 is exactly 16777216 pixels and passes, 8192 x 8192 does not. The
// largest picture takes 64 MiB as RGBA8.
constexpr std::int64_t kMaxPixels = 4096 * 4096;

// The values are those in the file. ReadChannels refuses kUint, so later code meets just kHalf and
// kFloat.
enum PixelType : std::int32_t { kUint = 0, kHalf = 1, kFloat = 2 };
// ReadHeader refuses codes that are not listed here.
enum Compression : int { kNone = 0, kZips = 2, kZip = 3 };

std::size_t LinesPerChunk(int compression) { return compression == kZip ? 16 : 1; }

// ZIP data is deflated after the bytes were split into two halves (even and odd positions)
// and delta-coded; this undoes both. `packed` is the inflated block, `out` gets the pixels.
void Unpredict(std::vector<std::uint8_t>& packed, std::vector<std::uint8_t>& out) {
    // Has to run upwards, since each byte builds on the one already restored, wrapping at 256. The
    // bytes 100, 130, 127 become 100, 102, 101.
    for (std::size_t i = 1; i < packed.size(); ++i)
        packed[i] = static_cast<std::uint8_t>(packed[i - 1] + packed[i] - 128);
    out.resize(packed.size());
    // The first half is the longer one when the size is odd. With three bytes half is 2, so 100,
    // 102, 101 is woven into 100, 101, 102.
    const std::size_t half = (packed.size() + 1) / 2;
    for (std::size_t i = 0; i < packed.size(); ++i) out[i] = (i % 2 == 0) ? packed[i / 2] : packed[half + i / 2];
}

// ReadChannels fills in the name and type; the offset stays 0 until DecodeExr knows the image
// width.
struct Channel {
    std::string name;
    std::int32_t type = kHalf;
    std::size_t offset = 0;  // byte offset of its values within one scanline
};

// Reads little-endian values; every read checks the bounds and latches a failure.
class Reader {
public:
    // Keeps a view and no copy, so the bytes must outlive the reader.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    std::size_t Position() const { return position_; }
    // Cannot wrap below zero, because Seek and Take never move the position past the end.
    std::size_t Left() const { return bytes_.size() - position_; }
    // Going exactly to the end is allowed. A seek does not clear an earlier failure.
    void Seek(std::size_t position) {
        if (position > bytes_.size()) ok_ = false;
        else position_ = position;
    }
    // Takes all of count or nothing. An empty result can also mean a count of 0, so callers tell
    // failure by Ok().
    std::span<const std::uint8_t> Take(std::size_t count) {
        // Comparing with Left() avoids adding count to the position, which could overflow for a
        // huge size from the file.
        if (!ok_ || count > Left()) {
            ok_ = false;
            return {};
        }
        auto taken = bytes_.subspan(position_, count);
        position_ += count;
        return taken;
    }
    std::uint8_t U8() {
        auto b = Take(1);
        return b.empty() ? 0 : b[0];
    }
    // Gives 0 after a failure. Building the value from single bytes makes it independent of the
    // machine's byte order and of alignment.
    std::uint32_t U32() {
        auto b = Take(4);
        if (b.empty()) return 0;
        return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint64_t U64() {
        // The low half is read in its own statement because the operands of | have no fixed order
        // of evaluation.
        const std::uint64_t low = U32();
        return low | std::uint64_t{U32()} << 32;
    }
    // A zero-terminated name of at most `limit` characters.
    std::string Name(std::size_t limit) {
        std::string name;
        for (;;) {
            const std::uint8_t c = U8();
            if (!ok_ || c == 0) return name;
            // The limit is tested after the zero check, so a name of exactly limit characters
            // passes if its terminator follows.
            if (name.size() == limit) {
                ok_ = false;
                return name;
            }
            name.push_back(static_cast<char>(c));
        }
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

// Widens by moving bit fields: the sign goes to bit 31, and the 10 mantissa bits move up by 13 to
// the top of the float's 23.
float HalfToFloat(std::uint16_t half) {
    const std::uint32_t sign = (half & 0x8000u) << 16;
    std::uint32_t exponent = (half >> 10) & 0x1f;
    std::uint32_t mantissa = half & 0x3ffu;
    std::uint32_t bits;
    if (exponent == 0x1f) {
        // Infinity and NaN keep their meaning with the float's all-ones exponent.
        bits = sign | 0x7f800000u | (mantissa << 13);
    } else if (exponent != 0) {
        // The exponent bias changes from 15 to 127, a difference of 112: 0x3c00 has exponent 15,
        // becomes 127 and gives 1.0.
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    } else if (mantissa == 0) {
        bits = sign;
    } else {  // subnormal: normalise
        // Subnormals count in steps of 2^-24 and have no hidden leading 1. Shifting until bit 10
        // is set creates one, and each shift lowers the exponent: 0x0001 needs ten shifts, 113
        // becomes 103, and the result is 2^-24.
        exponent = 113;
        while ((mantissa & 0x400u) == 0) {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3ffu) << 13);
    }
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint8_t ToByte(float value) {
    if (!(value > 0)) return 0;  // also NaN
    // Handled before the multiplication so that large values and infinity never reach lround.
    // Below 1 the value is rounded, so 0.5 gives 127.5 and then 128.
    if (value >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(value * 255.0f));
}

std::size_t SizeOf(std::int32_t type) { return type == kHalf ? 2 : 4; }

struct Header {
    std::vector<Channel> channels;
    // -1 marks a header without the attribute, since 0 is a valid code.
    int compression = -1;
    bool hasWindow = false;
    // Both ends are inclusive, so 0 to 3 is four pixels wide.
    std::int32_t xMin = 0, yMin = 0, xMax = -1, yMax = -1;
};

// One scanline's channel runs into RGBA8 (a missing channel keeps its 255).
void ConvertLine(std::span<const std::uint8_t> data, const std::array<const Channel*, 4>& rgba, std::size_t width,
                 std::uint8_t* out) {
    // Works channel by channel, since a line holds all values of one channel before those of the
    // next, and writes every fourth output byte.
    for (std::size_t c = 0; c < rgba.size(); ++c) {
        const Channel* channel = rgba[c];
        if (!channel) continue;
        const std::uint8_t* values = data.data() + channel->offset;
        for (std::size_t x = 0; x < width; ++x) {
            float value;
            if (channel->type == kHalf) {
                // Values are put together from bytes because the data may start at an odd address.
                const std::uint8_t* v = values + x * 2;
                value = HalfToFloat(static_cast<std::uint16_t>(v[0] | v[1] << 8));
            } else {
                const std::uint8_t* v = values + x * 4;
                const std::uint32_t bits =
                    std::uint32_t{v[0]} | std::uint32_t{v[1]} << 8 | std::uint32_t{v[2]} << 16 | std::uint32_t{v[3]} << 24;
                std::memcpy(&value, &bits, sizeof value);
            }
            out[x * 4 + c] = ToByte(value);
        }
    }
}

// Returns false so that the header readers can report and leave in one statement; DecodeExr
// ignores the result and returns no picture.
bool Fail(std::string& error, std::string_view why) {
    error = "EXR: " + std::string(why);
    return false;
}

// The reader covers just this attribute's value, so a list without its closing empty name fails at
// the end of the value and cannot run on into the next attribute.
bool ReadChannels(Reader& attribute, Header& header, std::string& error) {
    for (;;) {
        std::string name = attribute.Name(255);
        if (!attribute.Ok()) return Fail(error, "the channel list is damaged");
        if (name.empty()) break;
        // Braces evaluate from left to right, so the name is moved before the type is read.
        Channel channel{std::move(name), attribute.I32()};
        attribute.Take(4);  // pLinear and reserved
        const std::int32_t xSampling = attribute.I32();
        const std::int32_t ySampling = attribute.I32();
        if (!attribute.Ok()) return Fail(error, "the channel list is damaged");
        // Applies to every channel, including ones that are not shown.
        if (channel.type != kHalf && channel.type != kFloat)
            return Fail(error, "the channel \"" + channel.name + "\" is not of type HALF or FLOAT (not supported)");
        // The line layout assumes one value per pixel in every channel; subsampling would shift
        // all the offsets after it.
        if (xSampling != 1 || ySampling != 1)
            return Fail(error, "the channel \"" + channel.name + "\" is subsampled (not supported)");
        header.channels.push_back(std::move(channel));
    }
    if (header.channels.empty()) return Fail(error, "the image has no channels");
    return true;
}

bool ReadHeader(Reader& in, bool longNames, Header& header, std::string& error) {
    bool hasChannels = false;
    for (;;) {
        const std::string name = in.Name(longNames ? 255 : 31);
        if (!in.Ok()) return Fail(error, "the header is truncated or damaged");
        if (name.empty()) break;
        const std::string type = in.Name(longNames ? 255 : 31);
        const std::uint32_t size = in.U32();
        // Takes the whole value whether or not the name is known, so unknown attributes are
        // skipped and the next one starts at the right place.
        std::span<const std::uint8_t> value = in.Take(size);
        if (!in.Ok()) return Fail(error, "the header attribute \"" + name + "\" is truncated");
        Reader attribute(value);
        if (name == "channels") {
            if (type != "chlist") return Fail(error, "the attribute \"channels\" is not a channel list");
            if (!ReadChannels(attribute, header, error)) return false;
            hasChannels = true;
        } else if (name == "compression") {
            // An empty value reads as 0, which would pass for no compression; the Ok() check after
            // the branches catches it.
            header.compression = attribute.U8();
        } else if (name == "dataWindow") {
            header.xMin = attribute.I32();
            header.yMin = attribute.I32();
            header.xMax = attribute.I32();
            header.yMax = attribute.I32();
            header.hasWindow = true;
        }
        if (!attribute.Ok()) return Fail(error, "the header attribute \"" + name + "\" is too short");
    }
    if (!hasChannels) return Fail(error, "the header has no channel list");
    if (header.compression < 0) return Fail(error, "the header names no compression");
    if (!header.hasWindow) return Fail(error, "the header has no data window");
    if (header.compression != kNone && header.compression != kZips && header.compression != kZip)
        return Fail(error,
                    "compression " + std::to_string(header.compression) + " is not supported (only NONE, ZIPS and ZIP)");
    return true;
}

}  // namespace

bool IsExr(std::span<const std::uint8_t> bytes) {
    // The size is tested first because the comparison reads four bytes.
    return bytes.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}

std::optional<ExrImage> DecodeExr(std::span<const std::uint8_t> bytes, std::string& error) {
    if (!IsExr(bytes)) {
        Fail(error, "the file does not start with the OpenEXR magic number");
        return std::nullopt;
    }
    Reader in(bytes);
    in.Seek(kMagic.size());
    const std::uint32_t version = in.U32();
    if (!in.Ok()) {
        Fail(error, "the file ends inside its version field");
        return std::nullopt;
    }
    if ((version & 0xff) != 2) {
        Fail(error, "file version " + std::to_string(version & 0xff) + " is not supported");
        return std::nullopt;
    }
    if (version & kTiledFlag) {
        Fail(error, "tiled images are not supported");
        return std::nullopt;
    }
    if (version & kDeepFlag) {
        Fail(error, "deep images are not supported");
        return std::nullopt;
    }
    if (version & kMultipartFlag) {
        Fail(error, "multi-part files are not supported");
        return std::nullopt;
    }
    Header header;
    if (!ReadHeader(in, (version & kLongNamesFlag) != 0, header, error)) return std::nullopt;

    // Computed in 64 bits, since the ends can be far enough apart to overflow 32. A window from -2
    // to 5 is 8 wide.
    const std::int64_t width = std::int64_t{header.xMax} - header.xMin + 1;
    const std::int64_t height = std::int64_t{header.yMax} - header.yMin + 1;
    if (width <= 0 || height <= 0) {
        Fail(error, "the data window is empty");
        return std::nullopt;
    }
    // The sides are tested before the product, which therefore stays small enough not to overflow.
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) {
        Fail(error, "the image is " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels, larger than supported (" + std::to_string(kMaxPixels) + " pixels)");
        return std::nullopt;
    }

    // Channels are stored in the list's order (alphabetical), each a run of `width` values.
    std::size_t lineBytes = 0;
    // Points into header.channels, which must not grow or move from here on.
    std::array<const Channel*, 4> rgba{};  // R, G, B, A
    for (Channel& channel : header.channels) {
        // Unused channels take up room too. With A, B, G, R as HALF and a width of 4, the offsets
        // are 0, 8, 16, 24 and a line has 32 bytes.
        channel.offset = lineBytes;
        lineBytes += SizeOf(channel.type) * static_cast<std::size_t>(width);
        static constexpr std::array<std::string_view, 4> kNames{"R", "G", "B", "A"};
        for (std::size_t i = 0; i < kNames.size(); ++i)
            if (channel.name == kNames[i]) rgba[i] = &channel;
    }
    if (!rgba[0] || !rgba[1] || !rgba[2]) {
        Fail(error, "the image has no R, G and B channels (only RGB and RGBA images are supported)");
        return std::nullopt;
    }

    // One offset a chunk of lines (one line without compression and with ZIPS, 16 with ZIP).
    const auto lines = static_cast<std::size_t>(height);
    const std::size_t perChunk = LinesPerChunk(header.compression);
    // Rounds up: 40 lines with ZIP give 55 / 16 = 3 chunks, the last with 8 lines.
    const std::size_t chunks = (lines + perChunk - 1) / perChunk;
    // Checked before the table is allocated, so its size is bounded by the bytes really present.
    if (in.Left() / 8 < chunks) {
        Fail(error, "the file ends inside its scanline offset table");
        return std::nullopt;
    }
    std::vector<std::uint64_t> offsets(chunks);
    for (std::uint64_t& offset : offsets) offset = in.U64();

    ExrImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    // Filling with 255 makes the picture opaque when the file has no alpha channel.
    image.rgba.assign(static_cast<std::size_t>(width * height) * 4, 255);
    std::vector<std::uint8_t> packed;
    std::vector<std::uint8_t> unpacked;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        const std::size_t first = chunk * perChunk;
        const std::size_t count = std::min(perChunk, lines - first);
        const std::string where = "scanline " + std::to_string(first);
        // Tested on the 64-bit value, before the cast below could cut it down on a 32-bit
        // platform.
        if (offsets[chunk] > bytes.size()) {
            Fail(error, where + " lies beyond the end of the file");
            return std::nullopt;
        }
        in.Seek(static_cast<std::size_t>(offsets[chunk]));
        const std::int32_t y = in.I32();
        const std::uint32_t size = in.U32();
        std::span<const std::uint8_t> data = in.Take(size);
        if (!in.Ok()) {
            Fail(error, where + " is truncated");
            return std::nullopt;
        }
        // The file counts lines from the window's top: with yMin -2, the second ZIP chunk starts
        // at row 16 and must say 14.
        if (std::int64_t{y} != header.yMin + static_cast<std::int64_t>(first)) {
            Fail(error, where + " names the wrong line");
            return std::nullopt;
        }
        const std::size_t expected = lineBytes * count;
        // A chunk that would not shrink is stored as it is.
        if (header.compression != kNone && size < expected) {
            packed.resize(expected);
            // The buffer size limits what zlib may write, so longer data fails in uncompress and
            // shorter data fails the comparison with expected.
            uLongf inflated = static_cast<uLongf>(expected);
            if (uncompress(packed.data(), &inflated, data.data(), static_cast<uLong>(data.size())) != Z_OK ||
                inflated != expected) {
                Fail(error, where + ": its ZIP data is damaged");
                return std::nullopt;
            }
            Unpredict(packed, unpacked);
            // Views a buffer that the next chunk reuses, so the lines are converted before the
            // loop goes on.
            data = unpacked;
        } else if (size != expected) {
            Fail(error, where + " has " + std::to_string(size) + " bytes, not " + std::to_string(expected));
            return std::nullopt;
        }
        for (std::size_t line = 0; line < count; ++line)
            ConvertLine(data.subspan(line * lineBytes, lineBytes), rgba, static_cast<std::size_t>(width),
                        image.rgba.data() + (first + line) * static_cast<std::size_t>(width) * 4);
    }
    return image;
}

}  // namespace engine
