/*
 * Checks how picture files become textures and sprites, with real files written through SDL into a
 * temporary folder. Most tests draw known pixels on a surface, save them, load the file back
 * through SpriteFiles and compare size and content. The last one feeds both loaders files they
 * must turn down and expects none from each.
 */
#include "assets/SpriteFiles.h"

#include "engine/render/Texture.h"

#include "support/TempDirectory.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SpriteTest : public ::testing::Test {
protected:
    // A picture of `width` x `height` RGBA pixels (rows from the top) on an SDL surface.
    using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    // The surface frees itself, and as a temporary it lives until the end of the full statement,
    // so callers can pass get() straight to a save function.
    static Surface Picture(int width, int height, const std::vector<std::uint8_t>& rgba) {
        Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
        // Copies row by row because SDL may pad its rows: the pitch can be larger than width times
        // 4.
        for (int row = 0; row < height; ++row)
            std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + row * surface->pitch,
                        rgba.data() + static_cast<std::size_t>(row * width * 4), static_cast<std::size_t>(width * 4));
        return surface;
    }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    // The leading colons reach the support function; without them the name would find this method.
    void WriteFile(const std::string& name, const std::string& bytes) const { ::WriteFile(folder / name, bytes); }

    // Must stay above folder, which is initialised from it.
    TempDirectory temp{"dalbo-sprite-test"};
    fs::path folder = temp.Path();
};

TEST_F(SpriteTest, APngArrivesPixelForPixelWithItsTransparency) {
    // Half and fully transparent pixels are included: green with alpha 128 must not come back
    // darkened, and the blue under alpha 0 must not be lost. The two rows differ, so a flipped
    // picture would fail too.
    const std::vector<std::uint8_t> pixels = {
        255, 0,   0,   255, 0,  255, 0,   128, 0,  0,  255, 0,   //
        10,  20,  30,  40,  50, 60,  70,  80,  90, 100, 110, 120,
    };
    ASSERT_EQ(IMG_SavePNG(Picture(3, 2, pixels).get(), Path("picture.png").c_str()), 0) << IMG_GetError();

    const std::shared_ptr<engine::Texture> texture = SpriteFiles::LoadTexture(Path("picture.png"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->Pixels(), pixels);
}

TEST_F(SpriteTest, AJpegArrivesAtItsSizeWithItsColour) {
    const int width = 16;
    const int height = 8;
    std::vector<std::uint8_t> pixels;
    // One flat colour, since JPEG is lossy and edges would stray further than the tolerance of 6
    // allows.
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {200, 40, 90, 255});
    ASSERT_EQ(IMG_SaveJPG(Picture(width, height, pixels).get(), Path("picture.jpg").c_str(), 95), 0) << IMG_GetError();

    const std::shared_ptr<engine::Texture> texture = SpriteFiles::LoadTexture(Path("picture.jpg"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), width);
    EXPECT_EQ(texture->Height(), height);
    // Equal sizes are asserted first, so the loop below cannot index past the loaded pixels. Alpha
    // is compared too and must come back near 255, although a JPEG stores none.
    ASSERT_EQ(texture->Pixels().size(), pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        ASSERT_NEAR(texture->Pixels()[i], pixels[i], 6) << "byte " << i;
}

TEST_F(SpriteTest, ASpriteCoversTheWholePictureWithItsPivotAtTheLowerLeftCorner) {
    // Width and height differ, so swapping them would show in the rect.
    std::vector<std::uint8_t> pixels(5 * 4 * 4, 255);
    ASSERT_EQ(IMG_SavePNG(Picture(5, 4, pixels).get(), Path("thumb.png").c_str()), 0);

    const std::shared_ptr<engine::Sprite> sprite =
        SpriteFiles::LoadNewSprite(Path("thumb.png"), 100, engine::SpriteMeshType::Tight);
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->texture);
    EXPECT_EQ(sprite->texture->Width(), 5);
    EXPECT_EQ(sprite->rect, (engine::Rect{0, 0, 5, 4}));
    EXPECT_EQ(sprite->pivot.x, 0);
    EXPECT_EQ(sprite->pivot.y, 0);
    EXPECT_EQ(sprite->pixelsPerUnit, 100);
    EXPECT_EQ(sprite->meshType, engine::SpriteMeshType::Tight);
    EXPECT_EQ(SpriteFiles::LoadNewSprite(Path("thumb.png"), 50, engine::SpriteMeshType::FullRect)->meshType,
              engine::SpriteMeshType::FullRect);
}

// None covers a path without a file, a folder, an intact picture in a format that is not taken,
// and damaged or foreign content.
TEST_F(SpriteTest, MissingAndUndecodableFilesGiveNone) {
    std::vector<std::uint8_t> pixels(2 * 2 * 4, 255);
    ASSERT_EQ(SDL_SaveBMP(Picture(2, 2, pixels).get(), Path("picture.bmp").c_str()), 0);
    ASSERT_EQ(IMG_SavePNG(Picture(2, 2, pixels).get(), Path("whole.png").c_str()), 0);
    const std::string png = ReadFile(Path("whole.png"));
    // Half of a real PNG still starts with the right signature, so the loader has to notice that
    // the rest is not there.
    WriteFile("truncated.png", png.substr(0, png.size() / 2));
    WriteFile("text.png", "not a picture");
    WriteFile("empty.png", "");
    fs::create_directory(folder / "folder.png");

    for (const char* name : {"missing.png", "picture.bmp", "truncated.png", "text.png", "empty.png", "folder.png"}) {
        EXPECT_FALSE(SpriteFiles::LoadTexture(Path(name))) << name;
        EXPECT_FALSE(SpriteFiles::LoadNewSprite(Path(name), 100, engine::SpriteMeshType::Tight)) << name;
    }
}

}  // namespace
