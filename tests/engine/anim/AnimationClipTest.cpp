/*
 * Checks how AnimationClip::Parse turns JSON text into tracks and how it words its failures. The
 * fixture installs an asset resolver first, because sprite keys are looked up while the text is
 * being parsed; after that each test parses one text and reads the tracks back, or compares the
 * error string that Parse filled in. Number tracks are probed through Sample and sprite tracks
 * through SpriteAt, so the tests need no scene and no frames.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/assets/AssetFields.h"
#include "engine/render/Texture.h"

#include <gmock/gmock.h>

#include <map>

namespace engine::test {
namespace {

using ::testing::HasSubstr;

// Textures "Faces/a" (2 × 2) and "Faces/b" (4 × 4) for sprite keys; nothing else resolves.
class AnimationClipTest : public ::testing::Test {
protected:
    // Declared before the scope because the resolver below reads it through this: members are
    // built top down and destroyed bottom up, so the map outlives the resolver. The std::less<>
    // comparator lets find take a string_view without building a string.
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures{
        {"Faces/a", std::make_shared<Texture>(2, 2, "a")}, {"Faces/b", std::make_shared<Texture>(4, 4, "b")}};
    // A result carries either an asset or an error text. A known path asked for as another type
    // fails just like an unknown path.
    AssetResolveScope scope{[this](std::string_view path, AssetType type) -> AssetResult {
        auto found = textures.find(path);
        if (type != AssetType::Texture || found == textures.end()) return {{}, "no such test texture"};
        return {Asset(std::string(path), AssetKind::Texture, found->second), {}};
    }};
};

TEST_F(AnimationClipTest, ReadsLengthTracksAndKeys) {
    std::string error;
    auto clip = AnimationClip::Parse("wave", R"({"length": 12.0, "tracks": [
        {"path": "Body/ArmL", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 90]}]},
        {"property": "scale", "keys": [{"time": 1.5, "value": [2, 2, 2]}]},
        {"path": "Face", "property": "sprite", "keys": [{"time": 0, "value": "Faces/a"}, {"time": 3, "value": "Faces/b"}]}]})",
                                     error);
    // A fatal check, since the lines below dereference the clip.
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Name(), "wave");
    EXPECT_FLOAT_EQ(clip->Length(), 12);
    ASSERT_EQ(clip->Tracks().size(), 3u);
    const ClipTrack& arm = clip->Tracks()[0];
    EXPECT_EQ(arm.path, "Body/ArmL");
    EXPECT_EQ(arm.property, ClipProperty::Rotation);
    // Halfway between the keys at 0 s and 2 s, so 90 degrees gives 45.
    EXPECT_FLOAT_EQ(arm.Sample(1).z, 45);
    // The second track leaves its path out, which reads as an empty path and not as an error.
    EXPECT_EQ(clip->Tracks()[1].path, "");
    EXPECT_FLOAT_EQ(clip->Tracks()[1].Sample(0).x, 2);  // held before the first key
    const ClipTrack& face = clip->Tracks()[2];
    ASSERT_EQ(face.spriteKeys.size(), 2u);
    EXPECT_EQ(face.spriteKeys[1].asset, "Faces/b");
    EXPECT_EQ(face.spriteKeys[1].sprite.texture, textures["Faces/b"]);
    // The key names just a texture, and its sprite covers the full 4 × 4 area.
    EXPECT_EQ(face.spriteKeys[1].sprite.rect, (Rect{0, 0, 4, 4}));
    // Sprites switch without blending, and a key counts from its exact time: 2.99 s still shows
    // the first, 3 s the second.
    EXPECT_EQ(face.SpriteAt(2.99f)->asset, "Faces/a");
    EXPECT_EQ(face.SpriteAt(3)->asset, "Faces/b");
}

TEST_F(AnimationClipTest, ATrackListIsOptional) {
    std::string error;
    auto clip = AnimationClip::Parse("still", R"({"length": 1})", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(clip->Tracks().empty());
}

TEST_F(AnimationClipTest, ErrorsNameTheClipTheTrackAndTheProblem) {
    // A valid track 0 with the list left open. The cases that append to it describe track 1 and
    // close the list and the object themselves, so their errors must carry index 1. The length of
    // 4 is what makes a key at 5 s fall outside.
    const std::string head = R"({"length": 4, "tracks": [{"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}, )";
    // The expected text is a fragment of the message. When the path itself is not text, the
    // message gives the track's index without a name in brackets.
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"not json", "it is not JSON text"},
        {"[1]", "not an object"},
        {R"({"tracks": []})", "\"length\" is missing"},
        {R"({"length": 0})", "above 0"},
        {R"({"length": 1, "tracks": {}})", "\"tracks\" is not a list"},
        {head + R"({"path": "Leg", "property": "colour", "keys": []}]})", "track 1 (\"Leg\"): its \"property\" is not one of"},
        {head + R"({"path": "Leg", "property": "scale"}]})", "track 1 (\"Leg\"): its \"keys\" is not a list"},
        {head + R"({"path": "Leg", "property": "scale", "keys": []}]})", "track 1 (\"Leg\"): it has no keys"},
        {head + R"({"path": 3, "property": "scale", "keys": []}]})", "track 1: its \"path\" is not text"},
        {head + R"({"path": "Leg", "property": "scale", "keys": [{"value": [1, 1, 1]}]}]})", "key 0: its \"time\" is missing"},
        {head + R"({"path": "Leg", "property": "scale", "keys": [{"time": 5, "value": [1, 1, 1]}]}]})",
         "key 0: its time 5 lies outside the clip (0 to 4 seconds)"},
        {head + R"({"path": "Leg", "property": "scale", "keys": [{"time": 2, "value": [1, 1, 1]}, {"time": 1, "value": [1, 1, 1]}]}]})",
         "key 1: its time 1 comes before the previous key's 2"},
        {head + R"({"path": "Leg", "property": "scale", "keys": [{"time": 1, "value": [1, 1]}]}]})",
         "key 0: its \"value\" is not a list of three numbers"},
        {head + R"({"path": "Leg", "property": "sprite", "keys": [{"time": 1, "value": [1, 1, 1]}]}]})",
         "key 0: its \"value\" is not a texture's resource path"},
        {head + R"({"path": "Leg", "property": "sprite", "keys": [{"time": 1, "value": "Faces/c"}]}]})",
         "track 1 (\"Leg\"): key 0: the asset \"Faces/c\" (texture) was not found"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message from the previous round cannot satisfy the checks.
        std::string error;
        EXPECT_FALSE(AnimationClip::Parse("Contents/Dalbo/wave", c.text, error)) << c.text;
        EXPECT_THAT(error, HasSubstr("the animation clip \"Contents/Dalbo/wave\": ")) << c.text;
        EXPECT_THAT(error, HasSubstr(c.expected)) << c.text;
    }
}

}  // namespace
}  // namespace engine::test
