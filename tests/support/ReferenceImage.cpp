/*
 * Loads the reference PNG into a Texture and compares it with the screenshot pixel by pixel,
 * counting those beyond the tolerance. The ASSERT checks leave only this function, so a caller
 * carries on after a failure.
 */
#include "support/ReferenceImage.h"

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine::test {

void ExpectMatchesReferenceImage(const Screenshot& shot, const std::string& file) {
    const char* source = std::getenv("DALBO_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "DALBO_SOURCE_DIR is not set; run the tests through ctest (./dalbo test)";
    const std::filesystem::path reference = std::filesystem::path(source) / "tests/data/render" / file;
    std::string error;
    // Only the variable's presence counts, not its value. The comparison still follows, against
    // the file just written.
    if (std::getenv("DALBO_UPDATE_REFERENCE_IMAGES")) {
        ASSERT_TRUE(shot.SavePng(reference, error)) << error;
    }

    std::ifstream stream(reference, std::ios::binary);
    ASSERT_TRUE(stream) << "missing " << reference << " (DALBO_UPDATE_REFERENCE_IMAGES=1 writes it)";
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    Texture expected(0, 0);
    ASSERT_TRUE(expected.LoadImage(bytes, error)) << error;
    ASSERT_EQ(expected.Width(), shot.width);
    ASSERT_EQ(expected.Height(), shot.height);
    int off = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            // Drops the texture pixel's lowest byte, so that both values have their three channels
            // at bits 16, 8 and 0.
            const std::uint32_t want = expected.PixelAt(x, y) >> 8, got = shot.PixelAt(x, y);
            int worst = 0;
            for (int shift : {16, 8, 0})
                worst = std::max(worst, std::abs(static_cast<int>((want >> shift) & 0xFF) - static_cast<int>((got >> shift) & 0xFF)));
            if (worst > 24) ++off;
        }
    // Integer division: a 640 × 480 picture may have 1536 such pixels, one of fewer than 200
    // pixels none.
    EXPECT_LE(off, shot.width * shot.height / 200) << "pixels that differ from " << reference;
}

}  // namespace engine::test
