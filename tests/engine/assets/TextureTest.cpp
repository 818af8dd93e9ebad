#include "engine/render/Texture.h"

#include "AssetTestFiles.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::HasSubstr;

TEST(TextureTest, BytesThatAreNoPictureAreRefusedNamingIt) {
    std::string error;
    EXPECT_FALSE(Texture::Decode("icon", ToBytes("no picture here"), error));
    EXPECT_THAT(error, HasSubstr("icon: not a picture"));
    Bytes cut = Png2x2();
    cut.resize(40);
    EXPECT_FALSE(Texture::Decode("cut", cut, error));
    EXPECT_THAT(error, HasSubstr("cut: not a picture"));
}

TEST(TextureTest, PixelsThatDoNotFitTheSizeLeaveTheTextureEmpty) {
    LogCapture capture;
    Texture texture("made", 2, 2, std::vector<std::uint8_t>(15));
    EXPECT_EQ(texture.Width(), 0);
    EXPECT_EQ(texture.PixelAt(0, 0), 0u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "15 bytes do not make 2 x 2 RGBA pixels"));
}

TEST(TextureTest, AHandleReadsEmptyOnceTheTextureIsInvalidatedOrGone) {
    auto texture = std::make_shared<Texture>("made", 1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    Handle<Texture> handle(texture.get());
    EXPECT_EQ(handle->PixelAt(0, 0), 0x01020304u);
    texture->Invalidate();
    EXPECT_FALSE(handle);
    EXPECT_TRUE(texture->Pixels().empty());

    auto other = std::make_shared<Texture>("other", 1, 1, std::vector<std::uint8_t>(4));
    Handle<Texture> dropped(other.get());
    other.reset();
    EXPECT_FALSE(dropped);
}

}  // namespace
}  // namespace engine::test
