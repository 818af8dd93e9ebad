/*
 * Converts tiny hand-made YUYV frames and checks the RGBA bytes. Four source bytes, Y U Y V,
 * describe two neighbouring pixels with a brightness each and one shared colour. The tests cover
 * the colour arithmetic, the step from row to row, and the refusal of sizes that do not fit.
 * Output buffers start filled with 7 where a missing or unwanted write has to show.
 */
#include "camera/YuyvToRgba.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(YuyvToRgba, StudioRangeColoursBecomeFullRange) {
    struct Case {
        const char* name;
        std::uint8_t y, u, v;
        std::uint8_t r, g, b;
    };
    // Brightness 16 to 235 is stretched to 0 to 255 and clamped outside: grey 126 gives (126 - 16)
    // * 255 / 219, about 128, while 0 and 255 end as plain black and white.
    const Case cases[] = {
        {"black", 16, 128, 128, 0, 0, 0},       {"white", 235, 128, 128, 255, 255, 255},
        {"grey", 126, 128, 128, 128, 128, 128}, {"red", 81, 90, 240, 255, 0, 0},
        {"green", 145, 54, 34, 0, 255, 0},      {"blue", 41, 240, 110, 0, 0, 255},
        {"below black", 0, 128, 128, 0, 0, 0},  {"above white", 255, 128, 128, 255, 255, 255},
    };
    for (const Case& c : cases) {
        const Bytes yuyv = {c.y, c.u, c.y, c.v};
        Bytes rgba(8, 7);
        ASSERT_TRUE(ConvertYuyvToRgba(yuyv, 2, 1, 4, rgba)) << c.name;
        for (int pixel = 0; pixel < 2; ++pixel) {
            // The colours may be off by 2 because the source values are themselves rounded to
            // whole bytes; alpha has to be exact.
            EXPECT_NEAR(rgba[pixel * 4 + 0], c.r, 2) << c.name;
            EXPECT_NEAR(rgba[pixel * 4 + 1], c.g, 2) << c.name;
            EXPECT_NEAR(rgba[pixel * 4 + 2], c.b, 2) << c.name;
            EXPECT_EQ(rgba[pixel * 4 + 3], 255) << c.name;
        }
    }
}

TEST(YuyvToRgba, APairSharesItsColourAndRowPaddingIsSkipped) {
    // Two rows of one pair each, every row padded to 6 bytes; the padding would read as colour.
    const Bytes yuyv = {16, 128, 235, 128, 99, 99,  // black, white
                        81, 90, 81, 240, 99, 99};   // red, red
    Bytes rgba(16, 7);
    // With a stride of 6 the second row starts at byte 6. Stepping by the 4 bytes of actual pixels
    // would start it on the two 99s.
    ASSERT_TRUE(ConvertYuyvToRgba(yuyv, 2, 2, 6, rgba));
    EXPECT_EQ(Bytes(rgba.begin(), rgba.begin() + 8), (Bytes{0, 0, 0, 255, 255, 255, 255, 255}));
    EXPECT_EQ(Bytes(rgba.begin() + 8, rgba.end()), (Bytes{255, 0, 0, 255, 255, 0, 0, 255}));
}

TEST(YuyvToRgba, SizesThatDoNotFitAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::size_t sourceBytes;
        int width, height;
        std::size_t stride;
        std::size_t outputBytes;
    };
    // A 2 x 2 picture with stride 4 needs 8 source bytes and 2 * 2 * 4 = 16 output bytes, so 7 and
    // 15 are each one short.
    const Case cases[] = {
        {"odd width", 12, 3, 1, 6, 12},         {"no width", 8, 0, 1, 4, 8},
        {"no height", 8, 2, 0, 4, 8},           {"stride shorter than a row", 8, 2, 2, 3, 16},
        {"damaged, short frame", 7, 2, 2, 4, 16}, {"output too small", 8, 2, 2, 4, 15},
    };
    for (const Case& c : cases) {
        const Bytes yuyv(c.sourceBytes, 128);
        Bytes rgba(c.outputBytes, 7);
        EXPECT_FALSE(ConvertYuyvToRgba(yuyv, c.width, c.height, c.stride, rgba)) << c.name;
        // The whole buffer is compared, so the sizes must be checked before the first pixel is
        // written and not row by row.
        EXPECT_EQ(rgba, Bytes(c.outputBytes, 7)) << c.name;
    }
    // The last row needs no padding after it.
    Bytes rgba(16);
    // Two rows with stride 6 need 6 + 4 = 10 bytes, not 12.
    EXPECT_TRUE(ConvertYuyvToRgba(Bytes(10, 128), 2, 2, 6, rgba));
}

}  // namespace
}  // namespace engine
