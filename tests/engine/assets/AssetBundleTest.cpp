/*
 * Packs a sample folder into a bundle file and checks what the bundle gives back, from its name
 * list through loading to unloading. Most loads are tried twice: at once, with a result holding an
 * asset or an error, and as an operation that moves on when the test steps the engine's frames.
 * The fixture writes the bundle before each test, and tests that need a damaged, large or manifest
 * bundle write another beside it. Weak handles and pointers show who keeps a loaded object alive,
 * and a log capture shows that failures are logged as well as returned.
 */
#include "engine/assets/AssetBundle.h"

#include "../templates/TemplateTestTypes.h"
#include "AssetTestFiles.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The full name under which a sample file is packed; `file` has to be in lower case already, as
// nothing is converted here.
std::string Named(const std::string& file) { return std::string(kSamplePrefix) + file; }

// Gives each test its own packed copy of the sample content, so a test may unload or damage it
// without touching another's.
class AssetBundleTest : public EngineTest {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can rely on `file` being
    // there.
    void SetUp() override {
        WriteSampleContent(dir / "content");
        BundleWriter writer;
        std::string error;
        ASSERT_TRUE(writer.AddFolder(dir / "content", error)) << error;
        ASSERT_TRUE(writer.Write(file, error)) << error;
    }

    // Throws because ASSERT does not work in a function returning a value; gtest reports the
    // exception as a failure of the test, with the bundle's own message.
    std::shared_ptr<AssetBundle> Open() {
        BundleResult opened = AssetBundle::LoadFromFile(file);
        if (!opened) throw std::runtime_error(opened.error);
        return opened.bundle;
    }

    // The frame limit keeps an operation that never finishes from hanging the run. The loop ends
    // quietly at the limit, so the caller has to check the outcome afterwards.
    template <class Operation>
    void StepUntilDone(const Operation& operation, int maxFrames = 30) {
        for (int i = 0; i < maxFrames && !operation->IsDone(); ++i) Step();
    }

    // Must stay above `file`, whose initialiser uses it: members are initialised in the order they
    // are declared.
    TempDirectory dir;
    std::filesystem::path file = dir / "dalbo_0001.quabe.movra3d";
};

TEST_F(AssetBundleTest, APackedFolderListsEveryFileLowerCasedWithItsKindAndSize) {
    auto bundle = Open();
    // ElementsAre checks the order too. The names come sorted, with "dalbo.controller" before
    // "dalbo_0001.quabe" because '.' sorts before '_', and not in the order in which the file
    // system lists them.
    EXPECT_THAT(bundle->GetAllAssetNames(),
                ElementsAre(Named("dalbo.controller"), Named("dalbo_0001.quabe"), Named("face.png"), Named("intro.mp4"),
                            Named("skin.mat"), Named("stage.movra"), Named("table.bytes"), Named("talk.anim"),
                            Named("theme.ogg"), Named("voice.wav")));
    EXPECT_EQ(bundle->FindAsset(Named("face.png"))->kind, AssetKind::Texture);
    EXPECT_EQ(bundle->FindAsset(Named("face.png"))->size, Png2x2().size());
    EXPECT_EQ(bundle->FindAsset(Named("talk.anim"))->kind, AssetKind::AnimationClip);
    EXPECT_FALSE(bundle->Contains("Assets/Resource_Editor/Contents/Dalbo/Face.png"));  // names are lower case
    // The name is the file name with both its extensions and without the folder.
    EXPECT_EQ(bundle->Name(), "dalbo_0001.quabe.movra3d");
    EXPECT_FALSE(bundle->IsManifestBundle());
}

TEST_F(AssetBundleTest, OpeningAFileAsynchronouslyFinishesInALaterFrame) {
    auto operation = AssetBundle::LoadFromFileAsync(file);
    // However small the file, nothing is finished before a frame has run, so callers can rely on
    // having time to look at the operation first.
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(operation->Progress(), 0.0f);
    EXPECT_EQ(operation->Bundle(), nullptr);
    Step();
    ASSERT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->Succeeded());
    EXPECT_EQ(operation->Progress(), 1.0f);
    ASSERT_NE(operation->Bundle(), nullptr);
    EXPECT_TRUE(operation->Bundle()->Contains(Named("face.png")));
}

TEST_F(AssetBundleTest, ARequestMadeInAFrameBeforeTheDispatcherRunsStillFinishesInALaterFrame) {
    std::shared_ptr<BundleOpenOperation> operation;
    // The pump runs in the Input phase of each frame, so the request is made inside a frame with
    // the dispatcher's turn still to come. The null check keeps later frames from making another
    // request.
    engine.AddPump(FramePhase::Input, [&] {
        if (!operation) operation = AssetBundle::LoadFromFileAsync(file);
    });
    // The pump makes the request in this frame, and the same frame's dispatcher must leave it
    // alone; the next Step finishes it.
    Step();
    ASSERT_NE(operation, nullptr);
    EXPECT_FALSE(operation->IsDone());
    Step();
    EXPECT_TRUE(operation->IsDone());
}

TEST_F(AssetBundleTest, OpensFromBytesAtOnceOrInALaterFrame) {
    // The second argument is a label standing in for the file path: it comes back from Origin(),
    // and error messages name it.
    BundleResult now = AssetBundle::LoadFromMemory(ReadBytes(file), "downloaded bundle");
    ASSERT_TRUE(now) << now.error;
    EXPECT_EQ(now.bundle->Origin(), "downloaded bundle");
    EXPECT_TRUE(now.bundle->LoadAsset(Named("table.bytes"), AssetType::Text));

    auto later = AssetBundle::LoadFromMemoryAsync(ReadBytes(file));
    EXPECT_FALSE(later->IsDone());
    Step();
    ASSERT_TRUE(later->Succeeded()) << later->Error();
    EXPECT_EQ(later->Bundle()->GetAllAssetNames(), now.bundle->GetAllAssetNames());
}

TEST_F(AssetBundleTest, EveryKindLoadsAsItsTypeAtOnceAndAsynchronouslyAsTheSameObject) {
    struct Case {
        const char* file;
        AssetKind kind;
        AssetType type;
    };
    // The kind is what the bundle records about a file, the type is the object it loads as.
    // Several kinds share a type: scenes load as templates, sounds and music as audio clips, and
    // tables, materials, animation clips, controllers and movies as text.
    const Case cases[] = {
        {"dalbo_0001.quabe", AssetKind::Template, AssetType::Template},
        {"stage.movra", AssetKind::Scene, AssetType::Template},
        {"face.png", AssetKind::Texture, AssetType::Texture},
        {"voice.wav", AssetKind::Sound, AssetType::AudioClip},
        {"theme.ogg", AssetKind::Music, AssetType::AudioClip},
        {"table.bytes", AssetKind::Table, AssetType::Text},
        {"skin.mat", AssetKind::Material, AssetType::Text},
        {"talk.anim", AssetKind::AnimationClip, AssetType::Text},
        {"dalbo.controller", AssetKind::AnimatorController, AssetType::Text},
        {"intro.mp4", AssetKind::Movie, AssetType::Text},
    };
    auto bundle = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        AssetResult now = bundle->LoadAsset(Named(c.file), c.type);
        ASSERT_TRUE(now) << now.error;
        EXPECT_EQ(now.asset.Kind(), c.kind);
        EXPECT_EQ(now.asset.Type(), c.type);
        EXPECT_EQ(now.asset.Name(), Named(c.file));

        // Any leaves the choice of type to the asset's kind.
        auto later = bundle->LoadAssetAsync(Named(c.file), AssetType::Any);
        // Not done at once, even though `now` already holds the loaded object.
        EXPECT_FALSE(later->IsDone());
        StepUntilDone(later);
        ASSERT_TRUE(later->Succeeded()) << later->Error();
        EXPECT_EQ(later->GetAsset().Kind(), c.kind);
        EXPECT_EQ(later->AssetName(), Named(c.file));
        // `now` still holds the object, so the second load must hand out that one and not decode
        // another.
        EXPECT_EQ(later->GetAsset().Get(), now.asset.Get());  // the same object while it lives
    }
}

TEST_F(AssetBundleTest, AnAsynchronousLoadReadsFreshDataAndDecodesIt) {
    auto bundle = Open();
    // Neither asset has been loaded from this bundle before, so there is no living object to share
    // and the data must be read. Both operations run side by side: the frames stepped for the
    // texture move the clip on as well.
    auto texture = bundle->LoadAssetAsync(Named("face.png"), AssetType::Texture);
    auto clip = bundle->LoadAssetAsync(Named("theme.ogg"), AssetType::AudioClip);
    StepUntilDone(texture);
    StepUntilDone(clip);
    ASSERT_TRUE(texture->GetAsset().As<Texture>());
    EXPECT_EQ(texture->GetAsset().As<Texture>()->PixelAt(1, 0), 0x00FF00FFu);
    ASSERT_TRUE(clip->GetAsset().As<AudioClip>());
    EXPECT_DOUBLE_EQ(clip->GetAsset().As<AudioClip>()->LengthSeconds(), 3.0);
}

TEST_F(AssetBundleTest, ATextureHoldsTheDecodedRgbaPixels) {
    // The pointer from Open() ends with this statement; the texture lives on through its own.
    auto texture = Open()->LoadAsset(Named("face.png"), AssetType::Texture).asset.As<Texture>();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);
    // 2 × 2 pixels of 4 bytes each.
    EXPECT_EQ(texture->Pixels().size(), 16u);
    // PixelAt packs red into the highest byte and alpha into the lowest, so opaque red is
    // 0xFF0000FF.
    EXPECT_EQ(texture->PixelAt(0, 0), 0xFF0000FFu);
    EXPECT_EQ(texture->PixelAt(1, 0), 0x00FF00FFu);
    EXPECT_EQ(texture->PixelAt(0, 1), 0x0000FFFFu);
    // The white pixel has alpha 0 and keeps its colour: the pixels are not multiplied by their
    // alpha.
    EXPECT_EQ(texture->PixelAt(1, 1), 0xFFFFFF00u);
}

TEST_F(AssetBundleTest, AudioAndTextAssetsCarryTheirFileAndFacts) {
    auto bundle = Open();
    auto voice = bundle->LoadAsset(Named("voice.wav"), AssetType::AudioClip).asset.As<AudioClip>();
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->Format(), AudioFormat::Wav);
    EXPECT_DOUBLE_EQ(voice->LengthSeconds(), 0.5);
    EXPECT_EQ(voice->Frequency(), 22050);
    EXPECT_EQ(voice->Channels(), 1);
    // Bytes() is the whole file with its header, not just the samples.
    EXPECT_EQ(voice->Bytes().size(), Wav(0.5, 22050, 1).size());

    auto theme = bundle->LoadAsset(Named("theme.ogg"), AssetType::AudioClip).asset.As<AudioClip>();
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->Format(), AudioFormat::OggVorbis);
    EXPECT_EQ(theme->Channels(), 2);

    auto table = bundle->LoadAsset(Named("table.bytes"), AssetType::Text).asset.As<TextAsset>();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Text(), "1,2,3");
}

TEST_F(AssetBundleTest, ATemplateFromABundleBuildsIndependentInstances) {
    auto character = Open()->LoadAsset(Named("dalbo_0001.quabe"), AssetType::Template).asset.As<TemplateAsset>();
    ASSERT_TRUE(character);
    auto first = character->Instantiate();
    auto second = character->Instantiate();
    ASSERT_TRUE(first) << first.Error();
    ASSERT_TRUE(second) << second.Error();
    EXPECT_EQ(first->Name(), "Dalbo");
    auto* fields = first->GetComponent<EveryField>();
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->label, "달보");
    // The template's reference to "Head" must lead to the instance's own child. If instances
    // shared the target, the second would point into the first.
    EXPECT_EQ(fields->target.Get(), first->FindChild("Head"));
    EXPECT_EQ(second->GetComponent<EveryField>()->target.Get(), second->FindChild("Head"));
    // Counts the two instances still held by `first` and `second`.
    EXPECT_EQ(character->LiveInstances().size(), 2u);

    // A scene asset is a template too; without a name of its own the root takes the file's.
    auto stage = Open()->LoadAsset(Named("stage.movra"), AssetType::Template).asset.As<TemplateAsset>();
    ASSERT_TRUE(stage);
    auto built = stage->Instantiate();
    ASSERT_TRUE(built) << built.Error();
    EXPECT_NE(built->FindChild("Light"), nullptr);
}

TEST_F(AssetBundleTest, UnloadingWithTheLoadedObjectsInvalidatesThemAndDestroysInstances) {
    auto bundle = Open();
    auto texture = bundle->LoadAsset(Named("face.png"), AssetType::Texture).asset.As<Texture>();
    auto clip = bundle->LoadAsset(Named("voice.wav"), AssetType::AudioClip).asset.As<AudioClip>();
    auto character = bundle->LoadAsset(Named("dalbo_0001.quabe"), AssetType::Template).asset.As<TemplateAsset>();
    // A Handle does not keep its object alive. `texture` does, so the handle going empty below
    // comes from the unload and not from the last holder letting go.
    Handle<Texture> textureHandle(texture.get());
    // The result is dropped after this statement; the instance stays in the scene, and the handle
    // watches it there.
    Handle<GameObject> instance(&*character->Instantiate());

    bundle->Unload(true);

    EXPECT_FALSE(bundle->IsLoaded());
    EXPECT_FALSE(textureHandle);
    // Objects that are still held stay callable after the unload but are emptied: no size, no
    // pixels, no bytes.
    EXPECT_FALSE(texture->IsAlive());
    EXPECT_EQ(texture->Width(), 0);
    EXPECT_TRUE(texture->Pixels().empty());
    EXPECT_FALSE(clip->IsAlive());
    EXPECT_TRUE(clip->Bytes().empty());
    EXPECT_FALSE(instance);  // destroyed at once between frames
    // Starts here so that it catches what the failing Instantiate logs.
    LogCapture capture;
    EXPECT_FALSE(character->Instantiate());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "was unloaded with its bundle"));
}

TEST_F(AssetBundleTest, UnloadingWithObjectsDuringAFrameDestroysInstancesAtItsEnd) {
    auto bundle = Open();
    auto character = bundle->LoadAsset(Named("dalbo_0001.quabe"), AssetType::Template).asset.As<TemplateAsset>();
    Handle<GameObject> instance(&*character->Instantiate());
    bool pendingDuringFrame = false;
    // Posted work runs inside the next frame, so this unload happens mid-frame, when code still to
    // run in that frame may hold the instance.
    engine.Dispatcher().Post([&] {
        bundle->Unload(true);
        // Recorded here because the state lasts only until the frame ends: the instance is marked
        // for destruction but still valid. The handle is tested first, as an empty one must not be
        // followed.
        pendingDuringFrame = instance && instance->IsDestroyPending();
    });
    Step();
    EXPECT_TRUE(pendingDuringFrame);
    EXPECT_FALSE(instance);
}

TEST_F(AssetBundleTest, UnloadingWithoutTheLoadedObjectsLeavesThemToTheirHolders) {
    auto bundle = Open();
    auto texture = bundle->LoadAsset(Named("face.png"), AssetType::Texture).asset.As<Texture>();
    auto character = bundle->LoadAsset(Named("dalbo_0001.quabe"), AssetType::Template).asset.As<TemplateAsset>();
    Handle<Texture> textureHandle(texture.get());
    Handle<GameObject> instance(&*character->Instantiate());

    bundle->Unload(false);
    // Runs a whole frame so that a destruction put off to its end would show in the checks below.
    Step();

    EXPECT_TRUE(textureHandle);
    EXPECT_EQ(texture->PixelAt(0, 0), 0xFF0000FFu);
    EXPECT_TRUE(instance);
    EXPECT_TRUE(character->Instantiate());  // the template stays usable
    // The first unload gave up the loaded objects, so passing true now can no longer reach them.
    bundle->Unload(true);                   // a second unload does nothing
    EXPECT_TRUE(textureHandle);

    LogCapture capture;
    // The texture is still alive, yet an unloaded bundle refuses to hand it out again.
    AssetResult after = bundle->LoadAsset(Named("face.png"), AssetType::Texture);
    EXPECT_FALSE(after);
    EXPECT_THAT(after.error, HasSubstr("the bundle was unloaded"));
    EXPECT_THAT(after.error, HasSubstr(file.string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "the bundle was unloaded"));
}

TEST_F(AssetBundleTest, ALoadedObjectWhoseLastHolderLetGoIsReadAgain) {
    auto bundle = Open();
    // The load result and the pointer from As() are temporaries that end with this statement. The
    // handle is empty afterwards, which shows that the bundle itself keeps no loaded object alive.
    Handle<Texture> first(bundle->LoadAsset(Named("face.png"), AssetType::Texture).asset.As<Texture>().get());
    EXPECT_FALSE(first);  // nobody kept it
    EXPECT_EQ(bundle->LoadAsset(Named("face.png"), AssetType::Texture).asset.As<Texture>()->Width(), 2);
}

TEST_F(AssetBundleTest, ALargeAssetIsReadASliceEachFrame) {
    // 5 MiB, which at 2 MiB a frame takes three frames: 2, 2 and 1.
    const std::size_t size = 5u << 20;
    std::string data(size, '\0');
    // The pattern repeats every 23 bytes, which does not divide a slice evenly. The second slice
    // starts at offset 2097152, which leaves 12, so with 'm' and not 'a'; slices that were swapped
    // or read twice would change the text.
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>('a' + i % 23);
    BundleWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Add("big.bytes", ToBytes(data), error)) << error;
    ASSERT_TRUE(writer.Write(dir / "big.movra3d", error)) << error;
    auto bundle = AssetBundle::LoadFromFile(dir / "big.movra3d").bundle;
    ASSERT_TRUE(bundle);

    auto operation = bundle->LoadAssetAsync("big.bytes", AssetType::Text);
    std::vector<float> progress;
    // Notes the progress after each frame; the limit of 10 ends the loop if the load never does.
    for (int i = 0; i < 10 && !operation->IsDone(); ++i) {
        Step();
        progress.push_back(operation->Progress());
    }
    ASSERT_TRUE(operation->Succeeded()) << operation->Error();
    ASSERT_EQ(progress.size(), 3u);  // 2 MiB a frame
    // 2 of 5 MiB are read after the first frame and 4 of 5 after the second. The third reads the
    // rest and also finishes the operation.
    EXPECT_NEAR(progress[0], 0.4f, 0.01f);
    EXPECT_NEAR(progress[1], 0.8f, 0.01f);
    EXPECT_EQ(progress[2], 1.0f);
    EXPECT_EQ(operation->GetAsset().As<TextAsset>()->Text(), data);
}

TEST_F(AssetBundleTest, ALoadStillRunningFailsWhenTheBundleIsUnloaded) {
    const std::string data(5u << 20, 'x');
    BundleWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Add("big.bytes", ToBytes(data), error)) << error;
    ASSERT_TRUE(writer.Write(dir / "big.movra3d", error)) << error;
    auto bundle = AssetBundle::LoadFromFile(dir / "big.movra3d").bundle;
    auto operation = bundle->LoadAssetAsync("big.bytes", AssetType::Text);
    // One frame reads 2 of the 5 MiB, so the unload below catches the load half way.
    Step();
    ASSERT_FALSE(operation->IsDone());
    bundle->Unload(true);
    // Starts after the unload, so the logged error must come from the next frame, in which the
    // operation finds its bundle gone.
    LogCapture capture;
    Step();
    ASSERT_TRUE(operation->IsDone());
    EXPECT_THAT(operation->Error(), HasSubstr("the bundle was unloaded"));
    EXPECT_FALSE(operation->GetAsset());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"big.bytes\""));
}

TEST_F(AssetBundleTest, AnAbandonedOperationIsDropped) {
    auto bundle = Open();
    // Only a weak pointer is kept, so the caller's share of the operation ends with this
    // statement, before any frame has run.
    std::weak_ptr<AssetLoadOperation> weak = bundle->LoadAssetAsync(Named("face.png"), AssetType::Texture);
    auto open = std::weak_ptr<BundleOpenOperation>(AssetBundle::LoadFromFileAsync(file));
    Steps(2);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(open.expired());
    // The dispatcher's queue is empty as well: an abandoned operation leaves no work behind that
    // runs every frame.
    EXPECT_EQ(engine.Dispatcher().Pending(), 0u);
}

TEST_F(AssetBundleTest, AManifestBundleAnswersEachBundlesDependencies) {
    // "Character.movra3d" is written with a capital here and is asked for and listed in lower case
    // below.
    WriteFile(dir / "deps.json", R"({ "bundles": {
        "Character.movra3d": ["skin.movra3d", "voice.movra3d"],
        "skin.movra3d": ["shared.movra3d"],
        "voice.movra3d": [] } })");
    BundleWriter writer;
    std::string error;
    ASSERT_TRUE(writer.AddManifestFile(dir / "deps.json", error)) << error;
    ASSERT_TRUE(writer.Write(dir / "Android", error)) << error;

    auto operation = AssetBundle::LoadFromFileAsync(dir / "Android");
    Step();
    ASSERT_TRUE(operation->Succeeded()) << operation->Error();
    // Refers to the bundle held by `operation`, which has to stay in scope as long as `bundle` is
    // used.
    AssetBundle& bundle = *operation->Bundle();
    EXPECT_TRUE(bundle.IsManifestBundle());
    EXPECT_EQ(bundle.FindAsset("assetbundlemanifest")->kind, AssetKind::Manifest);
    auto manifest = bundle.LoadAsset("assetbundlemanifest", AssetType::Manifest).asset.As<const BundleManifest>();
    ASSERT_TRUE(manifest);
    // Both ways of asking give the same manifest object, not two equal ones.
    EXPECT_EQ(manifest, bundle.LoadManifest());
    EXPECT_THAT(manifest->GetDirectDependencies("character.movra3d"), ElementsAre("skin.movra3d", "voice.movra3d"));
    // Direct dependencies come first and theirs after them: skin and voice belong to the
    // character, then shared belongs to skin. Going down each branch first would put shared before
    // voice.
    EXPECT_THAT(manifest->GetAllDependencies("character.movra3d"),
                ElementsAre("skin.movra3d", "voice.movra3d", "shared.movra3d"));
    // "shared.movra3d" is missing from this list because it appears only as a dependency and has
    // no entry of its own.
    EXPECT_THAT(manifest->GetAllAssetBundles(), ElementsAre("character.movra3d", "skin.movra3d", "voice.movra3d"));

    auto later = bundle.LoadAssetAsync("assetbundlemanifest", AssetType::Manifest);
    StepUntilDone(later);
    EXPECT_EQ(later->GetAsset().As<const BundleManifest>(), manifest);
    bundle.Unload(true);
    // Unlike a texture or clip, the manifest keeps its contents after an unload with the loaded
    // objects, so dependencies can still be looked up.
    EXPECT_EQ(manifest->GetAllDependencies("skin.movra3d"), std::vector<std::string>{"shared.movra3d"});
}

TEST_F(AssetBundleTest, AskingForAnotherTypeOrAnUnknownNameFailsNamingBundleAndAsset) {
    auto bundle = Open();
    struct Case {
        std::string name;
        AssetType type;
        std::string expected;
    };
    // The first three ask for an existing asset as the wrong type. The others use names the bundle
    // does not hold: a missing file, a real one in mixed case, and a path with "..", which is
    // looked up as a name like the rest.
    const Case cases[] = {
        {Named("face.png"), AssetType::Template, "is a texture and loads as a texture, not as a template"},
        {Named("voice.wav"), AssetType::Text, "is a sound and loads as a audio clip, not as a text"},
        {Named("dalbo_0001.quabe"), AssetType::Manifest, "not as a manifest"},
        {Named("missing.png"), AssetType::Texture, "no asset \"" + Named("missing.png") + "\" in the bundle"},
        {"Assets/Resource_Editor/Contents/Dalbo/Face.png", AssetType::Texture, "no asset"},
        {"../../etc/passwd", AssetType::Any, "no asset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so an error logged for an earlier one cannot satisfy this
        // check.
        LogCapture capture;
        AssetResult now = bundle->LoadAsset(c.name, c.type);
        EXPECT_FALSE(now);
        EXPECT_THAT(now.error, HasSubstr(c.expected));
        EXPECT_THAT(now.error, HasSubstr(file.string()));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.expected));

        auto later = bundle->LoadAssetAsync(c.name, c.type);
        EXPECT_FALSE(later->IsDone());
        Step();
        ASSERT_TRUE(later->IsDone());
        // Both ways of loading must give the same message, so the text does not depend on which
        // one a caller uses.
        EXPECT_EQ(later->Error(), now.error);
        EXPECT_FALSE(later->GetAsset());
    }
}

// Adds nothing to the fixture but its own suite name; the sound bundle from SetUp serves as raw
// material for the damaged ones.
class BrokenBundleTest : public AssetBundleTest {};

TEST_F(BrokenBundleTest, AMissingOrDamagedFileFailsToOpenWithAMessageNamingIt) {
    const Bytes good = ReadBytes(file);
    WriteFile(dir / "garbage.movra3d", "this is not a zip archive at all");
    // A zip keeps its directory at the end of the file, so the first half alone cannot be opened.
    WriteBytes(dir / "truncated.movra3d", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)));
    WriteZip(dir / "noindex.movra3d", {{"data/a.bytes", "a"}});
    WriteZip(dir / "otherversion.movra3d", {{"movra3d.json", R"({"format": "movra3d", "version": 7, "assets": []})"}});
    WriteZip(dir / "badkind.movra3d",
             {{"movra3d.json", R"({"format": "movra3d", "version": 1, "assets": [{"name": "a", "kind": "rocket", "entry": "data/a"}]})"},
              {"data/a", "a"}});
    // The entry path is looked up inside the zip, where no such entry exists; it does not lead to
    // a file outside.
    WriteZip(dir / "noentry.movra3d",
             {{"movra3d.json", R"({"format": "movra3d", "version": 1, "assets": [{"name": "x", "kind": "table", "entry": "../../x"}]})"}});
    WriteZip(dir / "notjson.movra3d", {{"movra3d.json", "{"}});
    std::filesystem::create_directory(dir / "folder.movra3d");
    struct Case {
        const char* file;
        const char* expected;
    };
    const Case cases[] = {
        {"missing.movra3d", "the file does not exist; check that the content was downloaded"},
        {"folder.movra3d", "not a regular file"},
        {"garbage.movra3d", "Not a zip archive"},
        {"truncated.movra3d", "cannot open the bundle"},
        {"noindex.movra3d", "it has no index \"movra3d.json\""},
        {"otherversion.movra3d", "format version is not 1"},
        {"badkind.movra3d", "unknown kind \"rocket\""},
        {"noentry.movra3d", "has no data entry \"../../x\""},
        {"notjson.movra3d", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path path = dir / c.file;
        LogCapture capture;
        BundleResult now = AssetBundle::LoadFromFile(path);
        EXPECT_FALSE(now);
        EXPECT_THAT(now.error, HasSubstr(path.string()));
        EXPECT_THAT(now.error, HasSubstr(c.expected));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.expected));

        auto later = AssetBundle::LoadFromFileAsync(path);
        // A bundle that cannot be opened takes one frame to fail, just as a good one takes one to
        // open.
        Step();
        ASSERT_TRUE(later->IsDone());
        EXPECT_FALSE(later->Succeeded());
        EXPECT_EQ(later->Error(), now.error);
        EXPECT_EQ(later->Bundle(), nullptr);

        // The missing file and the folder have no bytes to read, so they are left out of the check
        // from memory.
        if (std::filesystem::is_regular_file(path)) {
            BundleResult bytes = AssetBundle::LoadFromMemory(ReadBytes(path), c.file);
            EXPECT_FALSE(bytes);
            EXPECT_THAT(bytes.error, HasSubstr(c.file));
        }
    }
}

TEST_F(BrokenBundleTest, DamagedAssetDataFailsItsLoadAndNotTheOthers) {
    // The stored picture sits uncompressed in the container: change a byte of it.
    Bytes bytes = ReadBytes(file);
    const Bytes png = Png2x2();
    auto at = std::search(bytes.begin(), bytes.end(), png.begin(), png.end());
    ASSERT_NE(at, bytes.end());
    // Flips the bits of one byte without changing any length, so the container's structure stays
    // whole and the bundle still opens. The zip's checksum shows the change when the entry is
    // read.
    at[40] ^= 0xFF;
    WriteBytes(dir / "damaged.movra3d", bytes);

    auto bundle = AssetBundle::LoadFromFile(dir / "damaged.movra3d").bundle;
    ASSERT_TRUE(bundle);
    LogCapture capture;
    AssetResult now = bundle->LoadAsset(Named("face.png"), AssetType::Texture);
    EXPECT_FALSE(now);
    EXPECT_THAT(now.error, HasSubstr("reading the asset \"" + Named("face.png") + "\" failed (CRC error)"));
    EXPECT_THAT(now.error, HasSubstr("damaged.movra3d"));
    auto later = bundle->LoadAssetAsync(Named("face.png"), AssetType::Texture);
    StepUntilDone(later);
    EXPECT_EQ(later->Error(), now.error);
    // The damage is confined to one entry; the table beside it still loads.
    EXPECT_TRUE(bundle->LoadAsset(Named("table.bytes"), AssetType::Text));
}

TEST_F(BrokenBundleTest, AnAssetThatDoesNotDecodeFailsNamingIt) {
    WriteZip(dir / "bad.movra3d",
             {{"movra3d.json", R"({"format": "movra3d", "version": 1, "assets": [
                  {"name": "face.png", "kind": "texture", "entry": "data/face.png"},
                  {"name": "hero.quabe", "kind": "template", "entry": "data/hero.quabe"},
                  {"name": "voice.wav", "kind": "sound", "entry": "data/voice.wav"}]})"},
              {"data/face.png", "no picture"},
              {"data/hero.quabe", R"({"name": "Hero", "components": [{"type": "NoSuchType"}]})"},
              {"data/voice.wav", "RIFF"}});
    auto bundle = AssetBundle::LoadFromFile(dir / "bad.movra3d").bundle;
    ASSERT_TRUE(bundle);
    // The container and its index are in order here, and the data read matches what was stored.
    // The failure comes from decoding the contents.
    EXPECT_THAT(bundle->LoadAsset("face.png").error, HasSubstr("the texture \"face.png\" does not load"));
    // An unknown component type already fails when the template loads, while an asset reference
    // that leads nowhere fails later, at Instantiate.
    EXPECT_THAT(bundle->LoadAsset("hero.quabe").error, HasSubstr("NoSuchType"));
    EXPECT_THAT(bundle->LoadAsset("voice.wav").error, HasSubstr("not a WAV or Ogg Vorbis file"));
}

}  // namespace
}  // namespace engine::test
