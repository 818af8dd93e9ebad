// A generated call as the application shows it: the character's bundle and one of its
// backgrounds instantiated under their parents, seen by the main camera from the first cue,
// the animation running, drawn headless. The picture is saved in the test's temporary folder.
#include "support/EngineFixture.h"
#include "KitTestSupport.h"

#include "call/DalboContentsInfo.h"

#include "engine/anim/Animation.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScenePass.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace contentkit::test {
namespace {

using engine::Vector2;
using engine::Vector3;

// The smallest run that still yields a character bundle and the resource package with its
// background. The voice is set explicitly, since the default is Auto, and the picture does not
// depend on which voice is used.
KitOptions OneCall() {
    KitOptions options;
    options.calls = 1;
    options.songs = 0;
    options.voice = VoiceSource::Melody;
    options.threads = 2;
    return options;
}

// Each test gets its own generated tree, data directory and list of open bundles. Members are
// destroyed in reverse order of declaration, so the bundles are let go before the folder holding
// their files is removed; keep that order when adding members.
class CallSceneTest : public engine::test::EngineTest {
protected:
    // The template asset of `file` (below the data directory) named `name`, instantiated under
    // a new parent object at `at`.
    engine::GameObject& Instantiate(const std::string& file, const std::string& name, const char* parentName, Vector3 at) {
        // Failures throw because this function returns a reference: gtest's ASSERT macros work
        // only in functions returning void. gtest turns the exception into a failure of the
        // running test.
        engine::BundleResult opened = engine::AssetBundle::LoadFromFile(data.Path() / file);
        if (!opened) throw std::runtime_error(opened.error);
        // Held by the fixture until the test ends, so the bundle outlives the drawing and sampling
        // of what was instantiated from it.
        bundles.push_back(opened.bundle);
        auto asset = opened.bundle->LoadAsset(name, engine::AssetType::Template).asset.As<engine::TemplateAsset>();
        if (!asset) throw std::runtime_error("no template " + name + " in " + file);
        engine::GameObject& parent = engine::GameObject::Create(parentName);
        // Only the parent is placed; the template keeps its own local position, which adds to the
        // parent's.
        parent.GetTransform().SetLocalPosition(at);
        auto made = asset->Instantiate(&parent);
        if (!made) throw std::runtime_error(made.Error());
        return *made;
    }

    // The path is relative to `root`, such as Body/EyeL. A missing object and an object without a
    // sprite renderer are reported alike.
    engine::SpriteRenderer& SpriteOf(engine::GameObject& root, const char* path) {
        engine::GameObject* object = root.FindChild(path);
        if (!object || !object->GetComponent<engine::SpriteRenderer>()) throw std::runtime_error(std::string("no sprite ") + path);
        return *object->GetComponent<engine::SpriteRenderer>();
    }

    // Where the sprite's point `local` (world units from its centre, y up) lands on the screen,
    // and the texel the sprite shows there (0xRRGGBBAA).
    struct Sample {
        // In pixels, y growing downwards from the top of the screen, as in the screenshot.
        Vector2 screen;
        std::uint32_t texel;
    };
    // Maps one point of the sprite twice: through transform and camera to a pixel, and through the
    // sprite's rectangle to a texel. The main camera is dereferenced unchecked, so it must exist
    // before the first call.
    static Sample SampleOf(const engine::SpriteRenderer& sprite, Vector2 local) {
        const engine::ScenePerspective view(*engine::Camera::Main());
        const Vector3 world = sprite.GetGameObject().GetTransform().TransformPoint({local.x, local.y, 0});
        const Vector2 size = sprite.WorldSize();
        const engine::Texture& texture = *sprite.sprite->texture;
        const engine::Rect& rect = sprite.sprite->rect;
        // The sprite's rectangle is measured from the picture's lower-left corner; rows from the top.
        const float x = rect.x + (local.x / size.x + 0.5f) * rect.width;
        // On a texture 100 rows high that the rectangle covers fully, the lower edge gives yUp 0
        // and row 99, the centre gives yUp 50 and row 49. The upper edge gives yUp 100 and row -1,
        // which the clamp below turns into row 0.
        const float yUp = rect.y + (local.y / size.y + 0.5f) * rect.height;
        const int column = std::clamp(static_cast<int>(x), 0, texture.Width() - 1);
        const int row = std::clamp(texture.Height() - 1 - static_cast<int>(yUp), 0, texture.Height() - 1);
        return {view.ToScreen(view.ToView(world)), texture.PixelAt(column, row)};
    }

    // The screen shows the sprite's opaque texel at `local`: nothing else is drawn over it there.
    static void ExpectShows(const engine::Screenshot& shot, const engine::SpriteRenderer& sprite, Vector2 local,
                            const std::string& what) {
        const Sample sample = SampleOf(sprite, local);
        // A translucent texel would be mixed with what lies behind it, so its colour could not be
        // compared. The ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(sample.texel & 0xFF, 0xFFu) << what << ": choose an opaque point of the picture";
        const int x = static_cast<int>(sample.screen.x), y = static_cast<int>(sample.screen.y);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < shot.width && y < shot.height) << what << " is off the screen at " << x << ", " << y;
        // Dropping the alpha byte brings the texel to the screenshot's layout: 0x80C0FFFF becomes
        // 0x80C0FF. The loop then compares red, green and blue separately, each allowed to be off
        // by 12 of 255.
        const std::uint32_t got = shot.PixelAt(x, y), want = sample.texel >> 8;
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 12)
                << what << " at (" << x << ", " << y << "): the screen shows " << std::hex << got << ", the picture " << want;
    }

    GeneratedTree tree{OneCall()};
    TempDirectory data;
    std::vector<std::shared_ptr<engine::AssetBundle>> bundles;
};

// Order matters here: the packages are unpacked, the character names its background, the camera is
// placed, the animation advances, and only then is the picture drawn. Nothing moves after the
// drawing, so positions computed by SampleOf still match the screenshot.
TEST_F(CallSceneTest, TheCharacterStandsWholeInFrontOfItsBackground) {
    const Json call = tree.Answer("contents")["result"]["contents"][0];
    const std::string id = call["id"];
    // Both packages go into the same data directory, so Instantiate finds the character and the
    // background below one root.
    Unpack(tree.FileOf(call["file"]), data.Path());
    Unpack(tree.FileOf(tree.Answer("version")["result"]["resource"]["file"]), data.Path());

    // The part of the id before its first underscore; an id without one would serve whole, because
    // substr accepts npos as a length.
    const std::string group = id.substr(0, id.find('_'));
    engine::GameObject& character = Instantiate(ExpectedCallFile(id), "assets/resource_editor/contents/dalbo/" + group + "/" + id + ".quabe",
                                                "CharacterParent", {0, 0, 10});
    const std::string backgroundName = character.GetComponent<DalboContentsInfo>()->_backgroundName;
    engine::GameObject& background = Instantiate(ExpectedBackgroundFile(backgroundName, 1),
                                                 "assets/resource_editor/contents/background/" + backgroundName + "/1.quabe",
                                                 "BackgroundParent", {0, 0, 0});
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    // The starting position of a call's first cue, which DefaultTreeTest checks for every call of
    // the default tree.
    cameraObject.GetTransform().SetLocalPosition({0, 6.5f, -10});
    cameraObject.GetTransform().SetLocalEulerAngles({6, 0, 0});
    cameraObject.AddComponent<engine::Camera>();

    character.GetComponent<engine::Animation>()->Play();
    // 45 steps of 1/30 s make 1.5 s, well inside the shortest clip of 8 s, so the animation must
    // still be playing.
    Steps(45, 1.0 / 30);
    ASSERT_TRUE(character.GetComponent<engine::Animation>()->IsPlaying());

    engine::DrawList list;
    engine::DrawScene(list);
    engine::PixelCanvas canvas(800, 1280);
    engine::Renderer renderer;
    renderer.Draw(list, canvas);
    const engine::Screenshot shot = canvas.ToScreenshot();
    // Saved before the checks below, so a failing one leaves a picture to look at.
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "call-scene.png";
    std::string error;
    ASSERT_TRUE(shot.SavePng(file, error)) << error;
    std::cout << "the call scene: " << file.string() << "\n";

    // The background at the top of the screen; the body centred, under its face, over the rest.
    const engine::SpriteRenderer& scenery = SpriteOf(background, "Scenery");
    // The picture's upper edge may lie above the screen. The loop walks down it 0.05 units at a
    // time until the point lands at least 20 pixels below the screen's top.
    const float top = scenery.WorldSize().y / 2;
    float sky = top;
    while (SampleOf(scenery, {0, sky}).screen.y < 20) sky -= 0.05f;
    ExpectShows(shot, scenery, {0, sky}, "the background's sky");

    const engine::SpriteRenderer& body = SpriteOf(character, "Body");
    const Vector2 centre = SampleOf(body, {0, 0}).screen;
    // 400 is half the canvas width of 800; 320 and 960 bound the middle half of its height of
    // 1280.
    EXPECT_NEAR(centre.x, 400, 2) << "the character stands in the middle";
    EXPECT_GT(centre.y, 320);
    EXPECT_LT(centre.y, 960);
    ExpectShows(shot, body, {0, -1.8f}, "the body below the mouth");
    ExpectShows(shot, body, {-1.8f, -0.6f}, "the body beside the mouth");
    for (const char* part : {"Body/EyeL", "Body/EyeR", "Body/Mouth"}) {
        const engine::SpriteRenderer& face = SpriteOf(character, part);
        // A part whose picture is transparent at its centre is skipped, since ExpectShows demands
        // an opaque point. SpriteOf still throws if the part is missing.
        if ((SampleOf(face, {0, 0}).texel & 0xFF) == 0xFF) ExpectShows(shot, face, {0, 0}, part);
    }
}

}  // namespace
}  // namespace contentkit::test
