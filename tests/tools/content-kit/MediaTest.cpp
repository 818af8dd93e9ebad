// The kit's own encoders: PNG pictures that decode to the drawn pixels, WAV sound fitted to a
// length.
#include "Audio.h"
#include "Png.h"
#include "Random.h"

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace contentkit {
namespace {

TEST(ContentKitMedia, PngPicturesDecodeToTheDrawnPixels) {
    // Shapes, soft edges and noise, so that every row filter gets chosen somewhere.
    Image picture(67, 41);
    picture.VerticalGradient(0, 20, Rgba::FromHex(0x102030), Rgba::FromHex(0xf0e0d0));
    picture.Circle({30, 20}, 14.5f, {0.9f, 0.2f, 0.3f, 0.7f});
    picture.Number(1234567890, {33, 33}, 10, Rgba::FromHex(0x000000));
    Random random(9);
    for (int i = 0; i < 200; ++i)
        picture.Fill(static_cast<float>(random.Between(0, 66)), 25, 67, 41, [](Point) { return -1.0f; },
                     {static_cast<float>(random.Real()), static_cast<float>(random.Real()), 0.5f, static_cast<float>(random.Real())});

    engine::Texture texture(0, 0);
    std::string error;
    ASSERT_TRUE(texture.LoadImage(EncodePng(picture), error)) << error;
    ASSERT_EQ(texture.Width(), 67);
    ASSERT_EQ(texture.Height(), 41);
    EXPECT_EQ(texture.Pixels(), picture.Pixels());
    EXPECT_EQ(EncodePng(picture), EncodePng(picture));
}

TEST(ContentKitMedia, WavSoundIsFittedToALengthAndReadBack) {
    Pcm sound;
    sound.rate = 8000;
    sound.samples.assign(8000, 12000);
    struct Case {
        std::size_t length;
    } cases[] = {{12000}, {8000}, {4000}};
    for (const Case& c : cases) {
        Pcm fitted = sound;
        FitLength(fitted, c.length);
        ASSERT_EQ(fitted.samples.size(), c.length);
        EXPECT_EQ(fitted.samples.back(), c.length > 8000 ? 0 : c.length == 8000 ? 12000 : 0) << "padding is silent, a cut fades out";
        std::string error;
        const auto read = DecodeWav(EncodeWav(fitted), error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->rate, 8000);
        EXPECT_EQ(read->samples, fitted.samples);
    }

    // Speech programs writing to a pipe leave the sizes at their maximum.
    std::vector<std::uint8_t> piped = EncodeWav(sound);
    for (std::size_t at : {4, 40})
        for (std::size_t i = 0; i < 4; ++i) piped[at + i] = 0xff;
    std::string error;
    const auto read = DecodeWav(piped, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->samples.size(), 8000u);
    EXPECT_DOUBLE_EQ(AudibleSeconds(read.value()), 1.0);
    EXPECT_FALSE(DecodeWav({'R', 'I', 'F', 'F'}, error));
}

}  // namespace
}  // namespace contentkit
