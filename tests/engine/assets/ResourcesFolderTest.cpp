/*
 * Checks loading of loose files from a resources folder, where a resource is named by its relative
 * path without extension and the asked type decides which extensions are tried. The fixture writes
 * a small tree of real files into a temporary directory, and the tests load from it at once with
 * Load or over frames with LoadAsync and Step. Failures are tested both ways, and the two must
 * give the same error text. The last test uses the source tree's own folder through the global
 * built-in one.
 */
#include "engine/assets/ResourcesFolder.h"

#include "../templates/TemplateTestTypes.h"
#include "AssetTestFiles.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::HasSubstr;
// The tests' ResourcesFolder() names the source tree's folder; the class is Folder here.
using Folder = ::engine::ResourcesFolder;

class ResourcesFolderTest : public EngineTest {
protected:
    void SetUp() override {
        WriteBytes(dir / "UI/Sprites/icon_call.png", Png2x2());
        WriteBytes(dir / "Sounds/click.wav", Wav(0.25, 8000, 1));
        WriteBytes(dir / "Data/levels.bytes", ToBytes("level data"));
        WriteBytes(dir / "UI/Popup/Character.json", ToBytes(CharacterTemplate("Character")));
        WriteBytes(dir / "Data/notes.json", ToBytes(R"({"a": 1})"));
        // Inside the fixture's folder but one level above the "inner" folder made by the failure
        // test, so "../secret" there names a file that does exist.
        WriteFile(dir / "secret.bytes", "outside");
    }

    // Gives up after 30 frames so that an operation that never finishes cannot hang the run. It
    // does not report this itself; the caller's next check has to.
    template <class Operation>
    void StepUntilDone(const Operation& operation) {
        for (int i = 0; i < 30 && !operation->IsDone(); ++i) Step();
    }

    TempDirectory dir;
    // Must stay declared after dir, which its initialiser reads. The root is deliberately not in
    // normal form: ".." is fine here, though it is refused inside a resource path.
    Folder folder{dir / "UI/.."};
};

TEST_F(ResourcesFolderTest, LoadsByPathWithoutExtensionAsTheAskedType) {
    auto icon = folder.Load("UI/Sprites/icon_call", AssetType::Texture);
    ASSERT_TRUE(icon) << icon.error;
    EXPECT_EQ(icon.asset.Kind(), AssetKind::Texture);
    EXPECT_EQ(icon.asset.As<Texture>()->PixelAt(0, 1), 0x0000FFFFu);

    auto click = folder.Load("Sounds/click", AssetType::AudioClip);
    ASSERT_TRUE(click) << click.error;
    EXPECT_DOUBLE_EQ(click.asset.As<AudioClip>()->LengthSeconds(), 0.25);

    EXPECT_EQ(folder.Load("Data/levels", AssetType::Text).asset.As<TextAsset>()->Text(), "level data");

    auto popup = folder.Load("UI/Popup/Character", AssetType::Template);
    ASSERT_TRUE(popup) << popup.error;
    auto built = popup.asset.As<TemplateAsset>()->Instantiate();
    ASSERT_TRUE(built) << built.Error();
    // The reference in the template must point at the Head of the instance just built.
    EXPECT_EQ(built->GetComponent<EveryField>()->target.Get(), built->FindChild("Head"));

    // A JSON file asked for as text is its bytes; asked for as anything it is a template.
    EXPECT_EQ(folder.Load("Data/notes", AssetType::Text).asset.Kind(), AssetKind::Table);
    EXPECT_EQ(folder.Load("UI/Popup/Character", AssetType::Any).asset.Kind(), AssetKind::Template);
    // Loading the same file as Template and then as Any yields one shared object, not a second
    // parse.
    EXPECT_EQ(folder.Load("UI/Popup/Character", AssetType::Any).asset.Get(), popup.asset.Get());
}

TEST_F(ResourcesFolderTest, LoadsAsynchronouslyInALaterFrame) {
    auto icon = folder.LoadAsync("UI/Sprites/icon_call", AssetType::Texture);
    auto popup = folder.LoadAsync("UI/Popup/Character", AssetType::Template);
    // Even a small file must not complete inside the call; callers can rely on at least one frame
    // passing.
    EXPECT_FALSE(icon->IsDone());
    Step();
    ASSERT_TRUE(icon->Succeeded()) << icon->Error();
    ASSERT_TRUE(popup->Succeeded()) << popup->Error();
    EXPECT_EQ(icon->GetAsset().As<Texture>()->Width(), 2);
    EXPECT_TRUE(popup->GetAsset().As<TemplateAsset>()->Instantiate());
}

TEST_F(ResourcesFolderTest, MissingPathsWrongTypesAndPathsOutsideTheFolderFail) {
    std::filesystem::create_directories(dir / "inner");
    Folder inner(dir / "inner");
    struct Case {
        Folder* folder;
        std::string path;
        AssetType type;
        std::string expected;
    };
    // "Sounds/click" exists as a .wav, but a texture request does not look for that extension.
    // "icon_call.png" fails because extensions are added to the path as given. The inner cases
    // must be turned down for their form, before any file is looked up, and a backslash counts as
    // a separator too.
    const Case cases[] = {
        {&folder, "UI/Sprites/nothing", AssetType::Texture, "does not exist (looked for the extensions .png, .jpg)"},
        {&folder, "Sounds/click", AssetType::Texture, "does not exist"},
        {&folder, "UI/Sprites/icon_call.png", AssetType::Texture, "does not exist"},
        {&inner, "../secret", AssetType::Text, "is not a relative resource path"},
        {&inner, "/etc/passwd", AssetType::Any, "is not a relative resource path"},
        {&inner, "..\\secret", AssetType::Text, "is not a relative resource path"},
        {&inner, "", AssetType::Text, "is not a relative resource path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case, so that an error logged by an earlier one cannot satisfy
        // the check.
        LogCapture capture;
        AssetResult now = c.folder->Load(c.path, c.type);
        EXPECT_FALSE(now);
        EXPECT_THAT(now.error, HasSubstr(c.expected));
        EXPECT_THAT(now.error, HasSubstr("\"" + c.path + "\" (" + std::string(TypeName(c.type)) + ")"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.expected));

        // A bad path still returns an operation, which reports the failure through Error once a
        // frame has run.
        auto later = c.folder->LoadAsync(c.path, c.type);
        Step();
        ASSERT_TRUE(later->IsDone());
        EXPECT_EQ(later->Error(), now.error);
    }
}

TEST_F(ResourcesFolderTest, ADamagedResourceFailsNamingItsFile) {
    WriteFile(dir / "UI/broken.png", "not a picture");
    AssetResult now = folder.Load("UI/broken", AssetType::Texture);
    // The file is found, so this is a decoding error; it quotes the resource path as asked for,
    // without ".png".
    EXPECT_THAT(now.error, HasSubstr("the texture \"UI/broken\" does not load"));
    auto later = folder.LoadAsync("UI/broken", AssetType::Texture);
    StepUntilDone(later);
    EXPECT_EQ(later->Error(), now.error);
}

TEST_F(ResourcesFolderTest, TheSourceTreesResourcesLoadThroughTheBuiltinFolder) {
    // ResourcesFolder() is the tests' helper function here, not the class. The built-in folder has
    // to be set before BuiltinResources is asked for it.
    SetBuiltinResourcesFolder(ResourcesFolder());
    ASSERT_NE(BuiltinResources(), nullptr);
    auto marker = BuiltinResources()->Load("templates/test/Marker", AssetType::Template);
    ASSERT_TRUE(marker) << marker.error;
    auto built = marker.asset.As<TemplateAsset>()->Instantiate();
    ASSERT_TRUE(built) << built.Error();
    EXPECT_EQ(built->Name(), "Marker");
    EXPECT_NE(built->FindChild("Tip"), nullptr);
}

}  // namespace
}  // namespace engine::test
