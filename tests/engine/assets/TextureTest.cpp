/*
 * Checks how long a Texture counts as alive, for the handles that point to it and for copies made
 * from it.
 */
#include "engine/render/Texture.h"

#include "engine/scene/Object.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::test {
namespace {

TEST(TextureAssetTest, AHandleReadsEmptyOnceTheTextureIsInvalidatedOrGone) {
    auto texture = std::make_shared<Texture>(2, 1, "made");
    Handle<Texture> handle(texture.get());
    EXPECT_EQ(handle->PixelAt(1, 0), 0u);
    EXPECT_EQ(handle->Name(), "made");
    texture->Invalidate();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(texture->IsAlive());
    EXPECT_EQ(texture->Width(), 0);
    EXPECT_TRUE(texture->Pixels().empty());

    // A handle does not keep its texture alive: dropping the last shared_ptr empties it without a
    // call to Invalidate.
    auto other = std::make_shared<Texture>(1, 1);
    Handle<Texture> dropped(other.get());
    other.reset();
    EXPECT_FALSE(dropped);
}

TEST(TextureAssetTest, ACopyLivesOnItsOwn) {
    Texture original(1, 1, "face");
    Texture copy = original;
    // Being alive belongs to each object, so ending the original must not reach the copy's size or
    // name.
    original.Invalidate();
    EXPECT_TRUE(copy.IsAlive());
    EXPECT_EQ(copy.Width(), 1);
    EXPECT_EQ(copy.Name(), "face");
}

}  // namespace
}  // namespace engine::test
