#include "ExrImage.h"

#include <IexBaseExc.h>
#include <ImfAttribute.h>
#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfInputFile.h>
#include <ImfVersion.h>
#include <half.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>

namespace engine {
namespace {

// Lightmaps are small; this keeps a damaged header from asking for a huge picture.
constexpr std::int64_t kMaxSide = 8192;
constexpr std::int64_t kMaxPixels = 4096 * 4096;
// Lines decoded at a time (a multiple of ZIP's 16-line chunks): the float buffer stays small.
constexpr int kBandLines = 64;
constexpr std::array<const char*, 4> kRgba{"R", "G", "B", "A"};

// The file's bytes as OpenEXR's input stream, read in place (no copy, no file).
class MemoryStream final : public Imf::IStream {
public:
    explicit MemoryStream(std::span<const std::uint8_t> bytes) : Imf::IStream("lightmap"), bytes_(bytes) {}

    // Not mapped: OpenEXR then reads each chunk into a buffer of its own of the chunk's full size
    // (reading a mapped chunk shorter than its lines, it would read past it).
    bool isMemoryMapped() const override { return false; }
    bool read(char c[], int n) override {
        std::memcpy(c, Take(n), static_cast<std::size_t>(n));
        return position_ < bytes_.size();
    }
    char* readMemoryMapped(int n) override { return const_cast<char*>(Take(n)); }
    std::uint64_t tellg() override { return position_; }
    void seekg(std::uint64_t position) override { position_ = position; }

    std::uint64_t Size() const { return bytes_.size(); }

private:
    const char* Take(int n) {
        if (n < 0 || position_ > bytes_.size() || static_cast<std::uint64_t>(n) > bytes_.size() - position_)
            throw Iex::InputExc("the file ends early");
        const char* at = reinterpret_cast<const char*>(bytes_.data()) + position_;
        position_ += static_cast<std::uint64_t>(n);
        return at;
    }

    std::span<const std::uint8_t> bytes_;
    std::uint64_t position_ = 0;
};

std::uint64_t LittleEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

std::uint8_t ToByte(float value) {
    if (!(value > 0)) return 0;  // also NaN
    // Handled before the multiplication so that large values and infinity never reach lround.
    // Below 1 the value is rounded, so 0.5 gives 127.5 and then 128.
    if (value >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(value * 255.0f));
}

// ToByte of every HALF value, by its bits.
const std::array<std::uint8_t, 65536>& HalfToByte() {
    static const std::array<std::uint8_t, 65536> table = [] {
        std::array<std::uint8_t, 65536> made{};
        for (std::size_t bits = 0; bits < made.size(); ++bits) {
            Imath::half value;
            value.setBits(static_cast<unsigned short>(bits));
            made[bits] = ToByte(static_cast<float>(value));
        }
        return made;
    }();
    return table;
}

// One channel of a band of lines as the file stores it (HALF or FLOAT), turned into its byte of
// each RGBA8 pixel.
struct Plane {
    const char* name = nullptr;
    Imf::PixelType type = Imf::HALF;
    std::vector<char> values;

    std::size_t ValueSize() const { return type == Imf::HALF ? sizeof(Imath::half) : sizeof(float); }
    void Convert(std::size_t count, std::uint8_t* out) const {
        if (type == Imf::HALF) {
            const auto& table = HalfToByte();
            for (std::size_t i = 0; i < count; ++i) {
                std::uint16_t bits;
                std::memcpy(&bits, values.data() + i * 2, 2);
                out[i * 4] = table[bits];
            }
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                float value;
                std::memcpy(&value, values.data() + i * 4, 4);
                out[i * 4] = ToByte(value);
            }
        }
    }
};

std::nullopt_t Fail(std::string& error, std::string_view why) {
    error = "EXR: " + std::string(why);
    return std::nullopt;
}

// What this reader refuses in the version field: the layouts it does not read.
std::optional<std::string> UnsupportedLayout(int version) {
    if (Imf::getVersion(version) != Imf::EXR_VERSION)
        return "file version " + std::to_string(Imf::getVersion(version)) + " is not supported";
    if (Imf::isTiled(version)) return "tiled images are not supported";
    if (Imf::isNonImage(version)) return "deep images are not supported";
    if (Imf::isMultiPart(version)) return "multi-part files are not supported";
    return std::nullopt;
}

// OpenEXR allocates a header attribute at the size the file declares before it reads it (and a
// preview picture at its declared width and height), and some of its attribute readers read on
// past the declared size: a few damaged bytes could ask for gigabytes. So the attribute list is
// walked first, each value read by OpenEXR from its own bytes only, and it must fill them exactly.
std::optional<std::string> DamagedAttribute(std::span<const std::uint8_t> bytes, int version) {
    const std::size_t longest = version & Imf::LONG_NAMES_FLAG ? 255 : 31;
    std::size_t at = 8;
    const auto name = [&]() -> std::optional<std::string> {
        const auto* begin = reinterpret_cast<const char*>(bytes.data()) + at;
        const std::size_t length = std::string_view(begin, bytes.size() - at).find('\0');
        if (length == std::string_view::npos || length > longest) return std::nullopt;
        at += length + 1;
        return std::string(begin, length);
    };
    for (;;) {
        const auto attribute = name();
        if (!attribute) return "the header is truncated or damaged";
        if (attribute->empty()) return std::nullopt;
        const auto type = name();
        if (!type || bytes.size() - at < 4) return "the header is truncated or damaged";
        const std::uint64_t size = LittleEndian(bytes.subspan(at, 4));
        at += 4;
        const std::string damaged = "the header attribute \"" + *attribute + "\" is damaged";
        if (size > bytes.size() - at) return "the header attribute \"" + *attribute + "\" is truncated";
        const auto value = bytes.subspan(at, static_cast<std::size_t>(size));
        at += value.size();
        if (*type == "preview" &&
            (size < 8 || LittleEndian(value.subspan(0, 4)) * LittleEndian(value.subspan(4, 4)) > (size - 8) / 4))
            return damaged;
        if (!Imf::Attribute::knownType(type->c_str())) continue;  // kept as its bytes
        const std::unique_ptr<Imf::Attribute> read(Imf::Attribute::newAttribute(type->c_str()));
        MemoryStream own(value);
        try {
            read->readValueFrom(own, static_cast<int>(size), version);
        } catch (const std::exception&) {
            return damaged;
        }
        if (own.tellg() != size) return damaged;
    }
}

// What this reader refuses in the header, before any pixel is allocated.
std::optional<std::string> UnsupportedHeader(const Imf::Header& header) {
    if (header.channels().begin() == header.channels().end()) return "the image has no channels";
    for (auto channel = header.channels().begin(); channel != header.channels().end(); ++channel) {
        const std::string name = channel.name();
        if (channel.channel().type != Imf::HALF && channel.channel().type != Imf::FLOAT)
            return "the channel \"" + name + "\" is not of type HALF or FLOAT (not supported)";
        if (channel.channel().xSampling != 1 || channel.channel().ySampling != 1)
            return "the channel \"" + name + "\" is subsampled (not supported)";
    }
    const Imf::Compression compression = header.compression();
    if (compression != Imf::NO_COMPRESSION && compression != Imf::ZIPS_COMPRESSION && compression != Imf::ZIP_COMPRESSION)
        return "compression " + std::to_string(static_cast<int>(compression)) +
               " is not supported (only NONE, ZIPS and ZIP)";
    const Imath::Box2i& window = header.dataWindow();
    const std::int64_t width = std::int64_t{window.max.x} - window.min.x + 1;
    const std::int64_t height = std::int64_t{window.max.y} - window.min.y + 1;
    if (width <= 0 || height <= 0) return "the data window is empty";
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return "the image is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, larger than supported (" + std::to_string(kMaxPixels) + " pixels)";
    for (int c = 0; c < 3; ++c)
        if (!header.channels().findChannel(kRgba[static_cast<std::size_t>(c)]))
            return "the image has no R, G and B channels (only RGB and RGBA images are supported)";
    return std::nullopt;
}

// The offset table follows the header: every chunk's offset must lie in the file, so a few
// damaged bytes claiming a large picture are refused before its pixels are allocated; an
// uncompressed chunk must hold exactly its line.
std::optional<std::string> DamagedOffsets(std::span<const std::uint8_t> bytes, std::uint64_t table,
                                          const Imf::Header& header) {
    const Imath::Box2i& window = header.dataWindow();
    const auto lines = static_cast<std::uint64_t>(std::int64_t{window.max.y} - window.min.y + 1);
    const std::uint64_t perChunk = header.compression() == Imf::ZIP_COMPRESSION ? 16 : 1;
    const std::uint64_t chunks = (lines + perChunk - 1) / perChunk;
    if (table > bytes.size() || (bytes.size() - table) / 8 < chunks) return "the file ends inside its scanline offset table";
    std::uint64_t lineBytes = 0;
    for (auto channel = header.channels().begin(); channel != header.channels().end(); ++channel)
        lineBytes += (channel.channel().type == Imf::HALF ? 2 : 4) *
                     static_cast<std::uint64_t>(std::int64_t{window.max.x} - window.min.x + 1);
    for (std::uint64_t chunk = 0; chunk < chunks; ++chunk) {
        const std::string where = "scanline " + std::to_string(chunk * perChunk);
        const std::uint64_t offset = LittleEndian(bytes.subspan(static_cast<std::size_t>(table + chunk * 8), 8));
        if (offset > bytes.size()) return where + " lies beyond the end of the file";
        if (header.compression() != Imf::NO_COMPRESSION) continue;
        if (bytes.size() - offset < 8) return where + " is truncated";
        const std::uint64_t size = LittleEndian(bytes.subspan(static_cast<std::size_t>(offset) + 4, 4));
        if (size != lineBytes) return where + " has " + std::to_string(size) + " bytes, not " + std::to_string(lineBytes);
    }
    return std::nullopt;
}

// What a chunk's reading failed on, in OpenEXR's words without the file's name.
std::string ReadFailure(std::string_view why) {
    constexpr std::string_view kPrefix = "Error reading pixel data from image file \"lightmap\". ";
    if (why.starts_with(kPrefix)) why.remove_prefix(kPrefix.size());
    if (why.find("decompression") != std::string_view::npos) return ": its ZIP data is damaged (" + std::string(why) + ")";
    return " cannot be read: " + std::string(why);
}

}  // namespace

bool IsExr(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && Imf::isImfMagic(reinterpret_cast<const char*>(bytes.data()));
}

std::optional<ExrImage> DecodeExr(std::span<const std::uint8_t> bytes, std::string& error) {
    if (!IsExr(bytes)) return Fail(error, "the file does not start with the OpenEXR magic number");
    if (bytes.size() < 8) return Fail(error, "the file ends inside its version field");
    int version = static_cast<int>(LittleEndian(bytes.subspan(4, 4)));
    if (auto why = UnsupportedLayout(version)) return Fail(error, *why);

    if (auto why = DamagedAttribute(bytes, version)) return Fail(error, *why);

    MemoryStream stream(bytes);
    Imf::Header header;
    try {
        stream.seekg(8);
        header.readFrom(stream, version);
    } catch (const std::exception& e) {
        return Fail(error, std::string("the header is truncated or damaged: ") + e.what());
    }
    if (auto why = UnsupportedHeader(header)) return Fail(error, *why);
    if (auto why = DamagedOffsets(bytes, stream.tellg(), header)) return Fail(error, *why);

    const Imath::Box2i window = header.dataWindow();
    const int width = window.max.x - window.min.x + 1;
    const int height = window.max.y - window.min.y + 1;
    ExrImage image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    // A missing alpha stays 255.
    std::array<Plane, 4> planes;
    for (std::size_t c = 0; c < kRgba.size(); ++c) {
        planes[c].name = kRgba[c];
        if (const Imf::Channel* channel = header.channels().findChannel(kRgba[c])) {
            planes[c].type = channel->type;
            planes[c].values.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(std::min(kBandLines, height)) *
                                    planes[c].ValueSize());
        }
    }

    const int perChunk = header.compression() == Imf::ZIP_COMPRESSION ? 16 : 1;
    int chunk = window.min.y;
    try {
        stream.seekg(0);
        Imf::InputFile file(stream, 0);
        for (int first = window.min.y; first <= window.max.y; first += kBandLines) {
            const int lines = std::min(kBandLines, window.max.y - first + 1);
            Imf::FrameBuffer frame;
            for (Plane& plane : planes)
                if (!plane.values.empty())
                    frame.insert(plane.name, Imf::Slice::Make(plane.type, plane.values.data(), Imath::V2i(window.min.x, first),
                                                              width, lines, plane.ValueSize(),
                                                              plane.ValueSize() * static_cast<std::size_t>(width)));
            file.setFrameBuffer(frame);
            // A chunk at a time, so that a failure names its chunk.
            for (chunk = first; chunk < first + lines; chunk += perChunk)
                file.readPixels(chunk, std::min(chunk + perChunk, first + lines) - 1);
            std::uint8_t* out =
                image.rgba.data() + static_cast<std::size_t>(first - window.min.y) * static_cast<std::size_t>(width) * 4;
            for (std::size_t c = 0; c < planes.size(); ++c)
                if (!planes[c].values.empty())
                    planes[c].Convert(static_cast<std::size_t>(width) * static_cast<std::size_t>(lines), out + c);
        }
    } catch (const std::exception& e) {
        return Fail(error, "scanline " + std::to_string(chunk - window.min.y) + ReadFailure(e.what()));
    }
    return image;
}

}  // namespace engine
