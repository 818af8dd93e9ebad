/*
 * Checks the OpenEXR decoder through DecodeExr, through Texture::LoadImage and finally through a
 * packed bundle. Most input comes from a small writer in the test support code, whose Picture
 * fields can be set to unusual values before the bytes are made. A second source is the OpenEXR
 * library itself, which guards against the decoder and that writer sharing the same misreading of
 * the format. Good files are compared pixel by pixel; damaged ones are made by patching bytes at
 * computed positions and must fail with a message that names the problem.
 */
#include "assets/ExrImage.h"

#include "AssetTestFiles.h"
#include "support/ExrTestFile.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/render/Texture.h"

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>
#include <ImfStandardAttributes.h>
#include <ImfStdIO.h>
#include <ImfStringAttribute.h>
#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(ExrImageTest, HalfAndFloatChannelsDecodeToClampedRgba8) {
    struct Case {
        std::string name;
        std::int32_t pixelType;
        bool withAlpha;
        std::uint32_t lastPixel;
        std::uint32_t blue;
    };
    // PixelAt has red in the top byte and alpha in the lowest, so 0x00008040 is blue 0x80 with
    // alpha 0x40. Without an alpha channel the lowest byte reads ff, fully opaque, which is why
    // the RGB rows differ.
    const Case cases[] = {
        {"half RGBA", exr::kHalf, true, 0xffffff80, 0x00008040},
        {"float RGBA", exr::kFloat, true, 0xffffff80, 0x00008040},
        {"half RGB", exr::kHalf, false, 0xffffffff, 0x000080ff},
        {"float RGB", exr::kFloat, false, 0xffffffff, 0x000080ff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exr::Picture picture = exr::Sample(c.pixelType, c.withAlpha);
        picture.xMin = 3;  // the data window need not start at the origin
        picture.yMin = -2;
        // Starting at 0 x 0 means the size of 2 x 2 checked below can come only from the load.
        Texture texture(0, 0, "lightmap");
        std::string error;
        ASSERT_TRUE(texture.LoadImage(exr::Write(picture), error)) << error;
        EXPECT_EQ(texture.Width(), 2);
        EXPECT_EQ(texture.Height(), 2);
        // The window starts at (3, -2), yet its first corner is read as (0, 0): texture
        // coordinates count from the window, not from the EXR origin.
        EXPECT_EQ(texture.PixelAt(0, 0), 0xff0000ffu);  // B -1 clamps to 0
        EXPECT_EQ(texture.PixelAt(1, 0), 0x00ff00ffu);
        EXPECT_EQ(texture.PixelAt(0, 1), c.blue);        // 0.5 -> 128, alpha 0.25 -> 64
        EXPECT_EQ(texture.PixelAt(1, 1), c.lastPixel);   // over 1 clamps to 255
    }
}

TEST(ExrImageTest, ZipAndZipsChunksDecodeLikeUncompressedOnes) {
    // 20 lines: ZIP's second chunk holds the last 4.
    for (std::int32_t type : {exr::kHalf, exr::kFloat}) {
        exr::Picture picture = exr::Gradient(24, 20, type);
        Texture plain(0, 0);
        std::string error;
        ASSERT_TRUE(plain.LoadImage(exr::Write(picture), error)) << error;
        // Pins the uncompressed picture to a known value first; otherwise two equally wrong
        // decodes would compare equal further down.
        EXPECT_EQ(plain.PixelAt(23, 19), 0xffff80ffu);
        // 2 is ZIPS, which packs each line as its own chunk, and 3 is ZIP, which packs up to 16
        // lines together. The 20 lines therefore make 20 chunks in one case and two in the other.
        for (std::uint8_t compression : {2, 3}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " compression " << int{compression});
            picture.compression = compression;
            const Bytes bytes = exr::Write(picture);
            // EXR stores a chunk raw when deflating does not shrink it. Without this check the
            // test could pass and never run the inflate path.
            EXPECT_LT(bytes.size(), exr::Write(exr::Gradient(24, 20, type)).size());  // really compressed
            Texture texture(0, 0);
            ASSERT_TRUE(texture.LoadImage(bytes, error)) << error;
            EXPECT_EQ(texture.Pixels(), plain.Pixels());

            Bytes damaged = bytes;
            damaged[damaged.size() - 3] ^= 0x5a;  // inside the last chunk's deflated data
            EXPECT_FALSE(DecodeExr(damaged, error));
            EXPECT_THAT(error, HasSubstr("ZIP data is damaged"));
        }
    }
}

// Runs six files, two line orders by three compressions, all written by the OpenEXR library and
// held in memory.
TEST(ExrImageTest, PicturesWrittenByOpenExrDecodeWhateverTheirLineOrderAndExtraAttributes) {
    // 37 x 21 (ZIP's last chunk holds 5 lines), the data window away from the origin, values
    // v = (x + 2y) / 80 in R, 1 - v in G, 0.5 in B and 0.75 in A.
    constexpr int kWidth = 37, kHeight = 21;
    // Box2i includes its maximum corner, hence the -1: x runs from -4 to 32 and y from 7 to 27.
    const Imath::Box2i window({-4, 7}, {-4 + kWidth - 1, 7 + kHeight - 1});
    // Weighting y twice makes swapped axes visible: (5, 13) gives 31 / 80, while (13, 5) would
    // give 23 / 80. The largest value is 76 / 80 = 0.95 at (36, 20).
    const auto value = [](int x, int y) { return static_cast<float>(x + 2 * y) / 80.0f; };
    for (const Imf::LineOrder order : {Imf::INCREASING_Y, Imf::DECREASING_Y}) {
        for (const Imf::Compression compression : {Imf::NO_COMPRESSION, Imf::ZIPS_COMPRESSION, Imf::ZIP_COMPRESSION}) {
            SCOPED_TRACE(testing::Message() << "line order " << order << " compression " << compression);
            Imf::Header header(window, window);
            // With DECREASING_Y the bottom lines come first in the file, so a decoder has to place
            // each chunk by its stored y and not by its position.
            header.lineOrder() = order;
            header.compression() = compression;
            // The decoder has no need of the owner or the chromaticities added next, but must step
            // over them by their declared size to find what follows.
            header.insert("owner", Imf::StringAttribute("lightmap baker"));
            Imf::addChromaticities(header, Imf::Chromaticities());
            std::vector<Imath::half> pixels(kWidth * kHeight * 4);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    Imath::half* pixel = &pixels[static_cast<std::size_t>(y * kWidth + x) * 4];
                    pixel[0] = value(x, y);
                    pixel[1] = 1 - value(x, y);
                    pixel[2] = 0.5f;
                    pixel[3] = 0.75f;
                }
            Imf::FrameBuffer frame;
            const char* names[] = {"R", "G", "B", "A"};
            for (int c = 0; c < 4; ++c) {
                // OpenEXR keeps channels sorted by name, so the file holds A, B, G, R whatever the
                // order of insertion, and the decoder must match them by name.
                header.channels().insert(names[c], Imf::Channel(Imf::HALF));
                // Make shifts the base pointer so that the window's corner (-4, 7) lands on the
                // first element of pixels. Pixels are interleaved: 8 bytes from one to the next,
                // and 8 * 37 = 296 from one line to the next.
                frame.insert(names[c], Imf::Slice::Make(Imf::HALF, pixels.data() + c, window, sizeof(Imath::half) * 4,
                                                        sizeof(Imath::half) * 4 * kWidth));
            }
            Imf::StdOSStream stream;
            {
                // The inner scope matters: OutputFile fills in the line offset table when it is
                // destroyed, so the stream may be read only after the closing brace.
                Imf::OutputFile file(stream, header);
                file.setFrameBuffer(frame);
                file.writePixels(kHeight);
            }
            const std::string written = stream.str();
            std::string error;
            const auto image = DecodeExr(Bytes(written.begin(), written.end()), error);
            ASSERT_TRUE(image) << error;
            ASSERT_EQ(image->width, kWidth);
            ASSERT_EQ(image->height, kHeight);
            for (const auto& [x, y] : {std::pair{0, 0}, {36, 0}, {5, 13}, {36, 20}}) {
                const std::uint8_t* pixel = &image->rgba[static_cast<std::size_t>(y * kWidth + x) * 4];
                // Passes through half because that is the precision the file stores. At (5, 13)
                // the value is about 0.3875, times 255 is 98.8, so red is 99.
                const float expected = std::min(1.0f, static_cast<float>(Imath::half(value(x, y))));
                EXPECT_EQ(pixel[0], std::lround(expected * 255)) << x << "," << y;
                EXPECT_EQ(pixel[2], 128);
                EXPECT_EQ(pixel[3], 191);
            }
        }
    }
}

TEST(ExrImageTest, DamagedAndUnsupportedFilesFailNamingTheProblem) {
    // Starts from a valid picture and makes one change, so the error can be blamed on that change.
    auto with = [](auto change) {
        exr::Picture picture = exr::Sample(exr::kHalf, true);
        change(picture);
        return exr::Write(picture);
    };
    Bytes wrongMagic = exr::Write(exr::Sample(exr::kHalf, true));
    // Breaks the signature, so the bytes are no longer taken for EXR and the message comes from
    // the general picture loader.
    wrongMagic[1] = 0;
    Bytes offsetOutside = exr::Write(exr::Sample(exr::kHalf, true));
    // The first offset sits right after the header's closing zero: point it past the end.
    const Bytes plain = offsetOutside;
    // Counts back from the end. Each of the two lines takes 8 bytes of chunk header plus 2 pixels
    // * 4 channels * 2 bytes, 24 in all; before them stand two 8-byte offsets. The table thus
    // begins 48 + 16 = 64 bytes before the end.
    const std::size_t table = plain.size() - 2 * (8 + 2 * 4 * 2) - 2 * 8;
    // Offsets are little-endian, so byte 7 is the highest: the result is enormous but still
    // positive as a signed number.
    offsetOutside[table + 7] = 0x7f;
    // An attribute declaring 2 GiB in a file of a few hundred bytes (OpenEXR would allocate it).
    Bytes hugeAttribute = plain;
    const std::string ratio = "pixelAspectRatio";
    const auto ratioAt = std::search(hugeAttribute.begin(), hugeAttribute.end(), ratio.begin(), ratio.end());
    ASSERT_NE(ratioAt, hugeAttribute.end());
    // An attribute is laid out as name, zero, type name, zero, 4-byte size, value. This skips the
    // name with its zero and the six bytes of the type to reach the size.
    const std::size_t ratioSize = static_cast<std::size_t>(ratioAt - hugeAttribute.begin()) + ratio.size() + 1 + 6;  // "float\0"
    // Sets the size's top byte, turning 4 into 0x7f000004.
    hugeAttribute[ratioSize + 3] = 0x7f;
    struct Case {
        std::string name;
        Bytes bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"wrong magic", wrongMagic, "not a PNG, JPEG or OpenEXR picture"},
        {"tiled", with([](exr::Picture& p) { p.versionFlags = 0x200; }), "EXR: tiled images are not supported"},
        {"multi-part", with([](exr::Picture& p) { p.versionFlags = 0x1000; }), "EXR: multi-part files are not supported"},
        {"PIZ", with([](exr::Picture& p) { p.compression = 4; }), "EXR: compression 4 is not supported"},
        {"UINT", with([](exr::Picture& p) { p.pixelType = exr::kUint; }), "is not of type HALF or FLOAT"},
        {"no colour", with([](exr::Picture& p) { p.channels = {{"Y", {0, 0, 0, 0}}}; }), "has no R, G and B channels"},
        {"empty window", with([](exr::Picture& p) { p.height = 0; }), "EXR: the data window is empty"},
        {"offset outside", offsetOutside, "EXR: scanline 0 lies beyond the end of the file"},
        {"huge attribute", hugeAttribute, "EXR: the header attribute \"pixelAspectRatio\" is truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sample is 2 pixels wide, so a width of 1 afterwards shows that a failed load did not
        // resize the texture.
        Texture texture(1, 1);
        std::string error;
        EXPECT_FALSE(texture.LoadImage(c.bytes, error));
        EXPECT_THAT(error, HasSubstr(c.expected));
        EXPECT_EQ(texture.Width(), 1);  // left as it was
    }
}

TEST(ExrImageTest, AHugeDataWindowIsRefusedBeforeAnythingIsAllocated) {
    // The header claims 8192 × 8192 pixels in a file of a few hundred bytes.
    exr::Picture picture = exr::Sample(exr::kHalf, false);
    Bytes bytes = exr::Write(picture);
    std::string error;
    Bytes big = bytes;
    const std::string key = "dataWindow";
    auto at = std::search(big.begin(), big.end(), key.begin(), key.end());
    ASSERT_NE(at, big.end());
    // Same layout as any attribute: name and zero, type and zero, 4-byte size. The value is four
    // little-endian 32-bit numbers, xMin, yMin, xMax, yMax, so xMax begins at +8 and yMax at +12.
    const std::size_t value = static_cast<std::size_t>(at - big.begin()) + key.size() + 1 + 6 + 4;  // "box2i\0", size
    big[value + 8] = 0xff;  // xMax, yMax = 0x1fff
    big[value + 9] = 0x1f;
    big[value + 12] = 0xff;
    big[value + 13] = 0x1f;
    EXPECT_FALSE(DecodeExr(big, error));
    EXPECT_THAT(error, HasSubstr("larger than supported"));
    // 0x0fff is 4095, which passes the size limit, so the failure has to come from a later check.
    big[value + 9] = 0x0f;  // 4096 × 4096 is in range, but the offset table is missing
    big[value + 13] = 0x0f;
    EXPECT_FALSE(DecodeExr(big, error));
    EXPECT_THAT(error, HasSubstr("EXR: "));
}

TEST(ExrImageTest, EveryTruncationFailsCleanly) {
    for (std::uint8_t compression : {0, 3}) {
        // The ZIP picture has 20 lines, two chunks, so some cuts fall in the first chunk and
        // others in the second.
        exr::Picture picture = compression == 0 ? exr::Sample(exr::kFloat, true) : exr::Gradient(8, 20, exr::kHalf);
        picture.compression = compression;
        const Bytes whole = exr::Write(picture);
        std::string error;
        // The complete file has to decode, or the failures below would prove nothing about
        // truncation.
        ASSERT_TRUE(DecodeExr(whole, error)) << error;
        for (std::size_t size = 0; size < whole.size(); ++size) {
            SCOPED_TRACE(size);
            EXPECT_FALSE(DecodeExr(std::span(whole).first(size), error));
            // Under four bytes the EXR signature itself is cut short, so the wording of the error
            // is left open.
            if (size >= 4) {
                EXPECT_THAT(error, StartsWith("EXR: "));
            }
        }
    }
}

TEST(ExrImageTest, ABundlePacksAndLoadsAnExrTexture) {
    TempDirectory folder;
    BundleWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Add("Scenes/Main/Lightmap-0_comp_light.exr", exr::Write(exr::Sample(exr::kHalf, true)), error))
        << error;
    exr::Picture tiled = exr::Sample(exr::kHalf, true);
    tiled.versionFlags = 0x200;
    // A refused texture must not spoil the writer: the Write that follows still succeeds with the
    // lightmap added before. The error carries the decoder's own message after the asset name.
    EXPECT_FALSE(writer.Add("tiled.exr", exr::Write(tiled), error));
    EXPECT_THAT(error, HasSubstr("the texture \"tiled.exr\" does not load: EXR: tiled images are not supported"));
    ASSERT_TRUE(writer.Write(folder / "lightmap.movra3d", error)) << error;

    BundleResult opened = AssetBundle::LoadFromFile(folder / "lightmap.movra3d");
    ASSERT_TRUE(opened.bundle) << opened.error;
    // Added with capitals, the texture is asked for by its lower-cased name.
    AssetResult loaded = opened.bundle->LoadAsset("scenes/main/lightmap-0_comp_light.exr", AssetType::Texture);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.asset.Kind(), AssetKind::Texture);
    auto texture = loaded.asset.As<Texture>();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->PixelAt(1, 0), 0x00ff00ffu);
}

}  // namespace
}  // namespace engine::test
