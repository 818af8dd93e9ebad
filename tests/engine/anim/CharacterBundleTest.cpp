// A call's character object as it comes in a bundle: an Animation whose clip and sprite keys,
// and an AudioSource whose voice, are assets of the same bundle.
#include "support/EngineFixture.h"
#include "../assets/AssetTestFiles.h"
#include "engine/anim/Animation.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::HasSubstr;

// The references leave out the "assets/resource_editor/" prefix and the file extension and use
// mixed case, while the bundle's names are lower case and complete. "Contents/Dalbo/Dalbo_0001"
// therefore fits both the template and the clip by stem; the clip field needs the ".anim" one.
constexpr const char* kCharacter = R"({"name": "Dalbo", "transform": {}, "components": [
    {"type": "Animation", "fields": {"clip": {"asset": "Contents/Dalbo/Dalbo_0001"}}},
    {"type": "AudioSource", "fields": {"clip": {"asset": "Contents/Dalbo/Voice"}}}],
  "children": [{"name": "Face", "transform": {}, "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": {"asset": "Contents/Dalbo/Face_Open"}}}]}]})";

// 3 seconds: the face shuts at 1 s, the character rises by 3 over the clip.
constexpr const char* kClip = R"({"length": 3, "tracks": [
    {"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 3, "value": [0, 3, 0]}]},
    {"path": "Face", "property": "sprite", "keys": [{"time": 0, "value": "Contents/Dalbo/Face_Open"},
                                                   {"time": 1, "value": "Contents/Dalbo/Face_Shut"}]}]})";

// Packs a small bundle on disk, opens it again and hands out its template, so the tests go through
// the real writer and reader. The tests vary the clip's text and file name, while the template,
// pictures and voice stay the same.
class CharacterBundleTest : public EngineTest {
protected:
    // The character template of a bundle whose clip asset has `clipText`; `clipName` is the
    // clip's file below the content folder.
    std::shared_ptr<TemplateAsset> Character(const std::string& clipText, const std::string& clipName = "dalbo_0001.anim") {
        // The checks here are EXPECT because gtest's ASSERT macros cannot be used in a function
        // that returns a value. A failed step is reported and the method carries on, so callers
        // test the returned pointer themselves.
        BundleWriter writer;
        std::string error;
        const std::string folder = kSamplePrefix;
        EXPECT_TRUE(writer.Add(folder + "dalbo_0001.quabe", ToBytes(kCharacter), error)) << error;
        EXPECT_TRUE(writer.Add(folder + clipName, ToBytes(clipText), error)) << error;
        EXPECT_TRUE(writer.Add(folder + "face_open.png", Png2x2(), error)) << error;
        EXPECT_TRUE(writer.Add(folder + "face_shut.png", Png2x2(), error)) << error;
        // The voice is 2 seconds long against the clip's 3, so the playback test can see one end
        // before the other.
        EXPECT_TRUE(writer.Add(folder + "voice.wav", Wav(2, 8000, 1), error)) << error;
        EXPECT_TRUE(writer.Write(dir / "dalbo_0001.movra3d", error)) << error;
        // A second call in the same test writes over the file and replaces this pointer, as the
        // loop over bad clips does.
        bundle = AssetBundle::LoadFromFile(dir / "dalbo_0001.movra3d").bundle;
        return bundle->LoadAsset(folder + "dalbo_0001.quabe", AssetType::Template).asset.As<TemplateAsset>();
    }

    TempDirectory dir;
    // Declared after `dir`, so it is destroyed first and the folder outlives the bundle opened
    // from it.
    std::shared_ptr<AssetBundle> bundle;
};

// Tests the sprite and its texture before reading the name, so an unset one gives the fallback
// string instead of a crash. The object must have a SpriteRenderer.
std::string Shown(const GameObject& face) {
    const auto& sprite = face.GetComponent<SpriteRenderer>()->sprite;
    return sprite && sprite->texture ? sprite->texture->Name() : "";
}

TEST_F(CharacterBundleTest, InstantiatesWithClipSpritesAndVoiceResolvedAndPlays) {
    auto character = Character(kClip);
    ASSERT_TRUE(character);
    auto instance = character->Instantiate();
    ASSERT_TRUE(instance) << instance.Error();
    auto* animation = instance->GetComponent<Animation>();
    auto* voice = instance->GetComponent<AudioSource>();
    GameObject& face = *instance->FindChild("Face");
    ASSERT_TRUE(animation->Clip());
    EXPECT_FLOAT_EQ(animation->Clip()->Length(), 3);
    ASSERT_TRUE(voice->Clip());
    EXPECT_DOUBLE_EQ(voice->Clip()->LengthSeconds(), 2);

    voice->Play();
    animation->Play();
    // At 0.5 s the last sprite key passed is the one at 0, so the face is still open.
    Step(0.5);
    EXPECT_THAT(Shown(face), HasSubstr("face_open"));
    // Now at 1 s exactly: a key takes effect at its own time, not just after it.
    Step(0.5);
    EXPECT_THAT(Shown(face), HasSubstr("face_shut"));
    EXPECT_TRUE(voice->IsPlaying());
    // At 2 s the voice has reached its end while the clip has a second left.
    Step(1);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_TRUE(animation->IsPlaying());
    // At 3 s the clip ends, and the position stays at its last key instead of going back to the
    // start.
    Step(1);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_NEAR(instance->GetTransform().LocalPosition().y, 3, 1e-4f);
}

TEST_F(CharacterBundleTest, AClipThatDoesNotResolveOrReadFailsTheInstanceNamingIt) {
    // The first case has no clip file of the wanted name, and the template with the same stem must
    // not be taken for it. The second finds a file of another kind. The third reads the clip but
    // not the sprite it names, and the fourth has a negative length.
    struct Case {
        std::string clipText;
        std::string clipName;
        std::string expected;
    } cases[] = {
        {kClip, "dalbo_0002.anim", "the animation clip \"Contents/Dalbo/Dalbo_0001\" was not found"},
        {kClip, "dalbo_0001.bytes", "the asset \"Contents/Dalbo/Dalbo_0001\" is not an animation clip"},
        {R"({"length": 3, "tracks": [{"path": "Face", "property": "sprite", "keys": [{"time": 0, "value": "Contents/Dalbo/Face_Wink"}]}]})",
         "dalbo_0001.anim", "track 0 (\"Face\"): key 0: the asset \"Contents/Dalbo/Face_Wink\" (texture) was not found"},
        {R"({"length": -1})", "dalbo_0001.anim", "the animation clip \"Contents/Dalbo/Dalbo_0001\": its \"length\""},
    };
    for (const Case& c : cases) {
        auto character = Character(c.clipText, c.clipName);
        // The template itself loads in these cases; the bad clip comes to light when an instance
        // is built.
        ASSERT_TRUE(character);
        auto instance = character->Instantiate();
        ASSERT_FALSE(instance) << c.clipName;
        EXPECT_THAT(instance.Error(), HasSubstr("Animation"));
        EXPECT_THAT(instance.Error(), HasSubstr(c.expected));
    }
}

}  // namespace
}  // namespace engine::test
