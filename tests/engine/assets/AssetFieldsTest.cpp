/*
 * Checks that a component field naming an asset is filled from the bundle its template came from.
 * The fixture packs a template with its picture and voice, opens the bundle and returns the
 * template; the path in the sprite field is the part that varies. Loading the template succeeds
 * either way, and building an instance is the step that resolves the paths or fails.
 */
#include "engine/assets/AssetFields.h"

#include "support/EngineFixture.h"
#include "AssetTestFiles.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::HasSubstr;

// A character whose sprite and voice are assets of its own bundle.
std::string CharacterWith(const std::string& spritePath) {
    // The path is set into the JSON as it stands, so it must not contain quotes or backslashes.
    return R"({"name": "Dalbo", "transform": {}, "components": [
        {"type": "AudioSource", "fields": {"clip": {"asset": "Contents/Dalbo/Voice"}}}],
      "children": [{"name": "Face", "transform": {}, "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": {"asset": ")" + spritePath + R"("}}}]}]})";
}

class AssetFieldsTest : public EngineTest {
protected:
    // Reports failed steps with EXPECT and goes on, as a function returning a value cannot use
    // ASSERT; the tests check the pointer.
    std::shared_ptr<TemplateAsset> Character(const std::string& spritePath) {
        BundleWriter writer;
        std::string error;
        EXPECT_TRUE(writer.Add("assets/resource_editor/contents/dalbo/dalbo_0001.quabe", ToBytes(CharacterWith(spritePath)), error)) << error;
        EXPECT_TRUE(writer.Add("assets/resource_editor/contents/dalbo/face.png", Png2x2(), error)) << error;
        EXPECT_TRUE(writer.Add("assets/resource_editor/contents/dalbo/voice.wav", Wav(1.5, 8000, 1), error)) << error;
        EXPECT_TRUE(writer.Write(dir / "dalbo_0001.movra3d", error)) << error;
        bundle = AssetBundle::LoadFromFile(dir / "dalbo_0001.movra3d").bundle;
        return bundle->LoadAsset("assets/resource_editor/contents/dalbo/dalbo_0001.quabe", AssetType::Template)
            .asset.As<TemplateAsset>();
    }

    TempDirectory dir;
    std::shared_ptr<AssetBundle> bundle;
};

TEST_F(AssetFieldsTest, ReferencesOfABundlesTemplateResolveInThatBundleWhateverTheirLetterCase) {
    // The packed name ends in "dalbo/face.png", so this differs in case and lacks the prefix and
    // extension.
    auto character = Character("Contents/Dalbo/FACE");
    ASSERT_TRUE(character);
    auto instance = character->Instantiate();
    ASSERT_TRUE(instance) << instance.Error();
    auto* face = instance->FindChild("Face")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(face->sprite);
    EXPECT_EQ(face->sprite->texture->Width(), 2);
    // A sprite made from a whole picture covers all of it, here 2 × 2 pixels.
    EXPECT_EQ(face->sprite->rect, (Rect{0, 0, 2, 2}));
    // 2 pixels come out as 0.02 world units, that is 100 pixels to a unit.
    EXPECT_EQ(face->WorldSize().x, 0.02f);
    auto* voice = instance->GetComponent<AudioSource>();
    ASSERT_TRUE(voice->clip);
    EXPECT_DOUBLE_EQ(voice->clip->LengthSeconds(), 1.5);
}

TEST_F(AssetFieldsTest, AMissingAssetFailsTheInstanceNamingThePath) {
    auto character = Character("Contents/Dalbo/Nose");
    // The template loads although its sprite path leads nowhere.
    ASSERT_TRUE(character);
    auto instance = character->Instantiate();
    ASSERT_FALSE(instance);
    EXPECT_THAT(instance.Error(), HasSubstr("Contents/Dalbo/Nose"));
}

}  // namespace
}  // namespace engine::test
