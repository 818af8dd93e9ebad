/*
 * Exercises the asset bundle loader on bundle files written into a temporary data directory. The
 * helpers turn a short name such as "a" into the bundle "a.movra3d" and the picture "a.png", then
 * call the loader's static functions. Those work on tables shared by all requests, which the tests
 * inspect through Access. Asynchronous work advances only in Step or StepUntil, so a test can look
 * at the state between two frames. DependencyTest adds three bundles and a manifest that chains
 * them.
 */
#include "support/AssetTestEnvironment.h"
#include "assets/AssetBundleLoader.h"
#include "assets/LoadFromFileAsync.h"
#include "assets/LoadedAssetBundle.h"
#include "assets/LoadingAssetBundle.h"
#include "assets/TickClock.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleManifest.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <gmock/gmock.h>

#include <fstream>
#include <unistd.h>

namespace {

using KrAssetBundle::AssetBundleLoader;
using KrAssetBundle::LoadedAssetBundle;
using ::testing::ElementsAre;

class AssetBundleLoaderTest : public AssetTestEnvironment {
protected:
    AssetBundleLoaderTest() {
        engine::GameObject& object = engine::GameObject::Create("AssetBundleLoader");
        loader = &object.AddComponent<AssetBundleLoader>();
        loader->Initialize();
        // Ties the loader's update to the engine's frames: each Step runs OnUpdate once, and
        // without it no asynchronous request would ever finish.
        object.AddComponent<FrameDriver>().onUpdate = [this] { loader->OnUpdate(0); };
    }

    // A bundle "<name>.movra3d" holding the picture "<name>.png".
    void WritePictureBundle(const std::string& name) { WriteBundle(name + ".movra3d", {{name + ".png", Png()}}); }
    static std::shared_ptr<KrAssetBundle::LoadAssetOperation_AssetBundle> RequestAsync(
        const std::string& name, const KrAssetBundle::BundleLoadOptions& options = {}) {
        return AssetBundleLoader::LoadAssetAsync(name + ".movra3d", name + ".png", engine::AssetType::Texture, options);
    }
    static std::shared_ptr<engine::Texture> RequestSync(const std::string& name,
                                                        const KrAssetBundle::BundleLoadOptions& options = {}) {
        return AssetBundleLoader::LoadAsset<engine::Texture>(name + ".movra3d", name + ".png", options);
    }
    // Not a plain read: asking for a name without a key gives it the next free number. RefCount
    // and Loaded go through here too, so after a full release the tests check PathMapping or a
    // number saved earlier.
    static int Key(const std::string& name) { return AssetBundleLoader::GetPathIndex(name + ".movra3d"); }
    // A bundle without an entry counts as 0. An entry whose open failed still has a count of its
    // own.
    static int RefCount(const std::string& name) {
        LoadedAssetBundle* loaded = AssetBundleLoader::GetLoadedAssetBundle(Key(name));
        return loaded ? loaded->GetRefCount() : 0;
    }
    static bool Loaded(const std::string& name) { return AssetBundleLoader::GetLoadedAssetBundle(Key(name)) != nullptr; }

    AssetBundleLoader* loader = nullptr;
};

TEST_F(AssetBundleLoaderTest, BasePathsAreTheDataDirectorysAssetBundleFolderOfThePlatform) {
    engine::LogCapture log;
    // Called again by hand so that its log lines fall inside the capture, which began after the
    // fixture had set up the loader.
    AssetBundleLoader::InitBasePath();
    const std::string base = dataDirectory.Path().string() + "/AssetBundle/Android/";
    EXPECT_EQ(AssetBundleLoader::AsyncBasePath(), base);
    EXPECT_EQ(AssetBundleLoader::SyncBasePath(), base);
    EXPECT_EQ(AssetBundleLoader::GetAssetBundle("x.movra3d"), base + "x.movra3d");
    EXPECT_THAT(log.Texts(), ElementsAre("basePath: " + dataDirectory.Path().string(), "_asyncBasePath: " + base,
                                         "_syncBasePath: " + base));
}

TEST_F(AssetBundleLoaderTest, KeysStartAtOneAndAFullyReleasedNameGetsAFreshKey) {
    WritePictureBundle("a");
    std::shared_ptr<engine::Texture> first = RequestSync("a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Key("a"), 1);
    EXPECT_EQ(RequestSync("a"), first);  // the same open bundle, the same loaded object
    EXPECT_EQ(RefCount("a"), 2);

    // Two requests need two releases. The first only lowers the count from 2 to 1, so the picture
    // stays alive despite the true.
    AssetBundleLoader::UnLoadAsset("a.movra3d", true);
    EXPECT_EQ(RefCount("a"), 1);
    EXPECT_TRUE(first->IsAlive());
    AssetBundleLoader::UnLoadAsset("a.movra3d", true);
    // Looks up the number 1 itself, because Key("a") would hand out a new number and could not
    // show that the old entry is gone.
    EXPECT_EQ(AssetBundleLoader::GetLoadedAssetBundle(1), nullptr);
    EXPECT_FALSE(Access::PathMapping().contains("a.movra3d"));
    EXPECT_FALSE(first->IsAlive());  // unloaded with the objects loaded from it

    // Merely asking takes number 2 for b, although b was never requested. That is why a, loaded
    // again, gets 3; its former 1 is not used again.
    EXPECT_EQ(Key("b"), 2);
    ASSERT_NE(RequestSync("a"), nullptr);
    EXPECT_EQ(Key("a"), 3);
    EXPECT_EQ(RefCount("a"), 1);
}

TEST_F(AssetBundleLoaderTest, TwoAsynchronousRequestsShareOneLoadingRecord) {
    WritePictureBundle("a");
    engine::LogCapture log;
    auto first = RequestAsync("a");
    auto second = RequestAsync("a");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(Access::Loading().size(), 1u);
    // One record with a count of 2, but two operations: the open is shared while each caller keeps
    // an operation of its own to wait on.
    EXPECT_EQ(Access::Loading().at(1)->GetRefCount(), 2);
    EXPECT_EQ(Access::OperationCount(), 2u);

    ASSERT_TRUE(StepUntil([&] { return first->IsDone() && second->IsDone(); }));
    std::shared_ptr<engine::Texture> picture = first->GetAsset<engine::Texture>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(second->GetAsset<engine::Texture>(), picture);
    EXPECT_TRUE(Access::Loading().empty());
    // The count moves from the loading record to the loaded entry, so both requests still owe a
    // release.
    EXPECT_EQ(RefCount("a"), 2);
    // Finished operations and the object that opened the file are cleared by one further frame,
    // not at the moment IsDone turns true.
    Step();
    EXPECT_EQ(Access::OperationCount(), 0u);
    EXPECT_EQ(engine::GameObject::Find("loadFromFileAsync"), nullptr);  // the opener is gone

    AssetBundleLoader::UnLoadAsset("a.movra3d", true);
    EXPECT_EQ(RefCount("a"), 1);
    EXPECT_TRUE(picture->IsAlive());

    const std::string path = AssetBundleLoader::AsyncBasePath() + "a.movra3d";
    std::vector<std::string> opening;
    for (const std::string& line : log.Texts())
        if (line.starts_with("LoadAssetBundle ") || line.starts_with("LoadingAssetBundle") ||
            line.starts_with("LoadFromFileAsync"))
            opening.push_back(line);
    // The request line appears twice, the path and opening lines once. Both requests are logged
    // before the opening because that waits for a frame.
    EXPECT_THAT(opening, ElementsAre("LoadAssetBundle : a.movra3d, dependency: false, async: true",
                                     "LoadingAssetBundle path: " + path,
                                     "LoadAssetBundle : a.movra3d, dependency: false, async: true",
                                     "LoadFromFileAsync: " + path, "LoadFromFileAsync Start: " + path));
}

TEST_F(AssetBundleLoaderTest, ASynchronousRequestTakesOverALoadingRecord) {
    WritePictureBundle("a");
    auto waiting = RequestAsync("a");
    Step();  // the open has started
    ASSERT_EQ(Access::Loading().size(), 1u);
    ASSERT_TRUE(Access::Loading().at(1)->Started());

    std::shared_ptr<engine::Texture> picture = RequestSync("a");
    ASSERT_NE(picture, nullptr);
    // One reference carried over from the waiting request plus one for this call.
    EXPECT_EQ(RefCount("a"), 2);
    EXPECT_TRUE(Access::Loading().empty());
    ASSERT_TRUE(StepUntil([&] { return waiting->IsDone(); }));
    EXPECT_EQ(waiting->GetAsset<engine::Texture>(), picture);
    // Still 2: when the asynchronous side finishes, it uses the entry that is already there and
    // adds no reference.
    EXPECT_EQ(RefCount("a"), 2);
    Step();
    EXPECT_EQ(engine::GameObject::Find("loadFromFileAsync"), nullptr);
}

TEST_F(AssetBundleLoaderTest, AFailedSynchronousRequestLeavesTheLoadingRecordAndItsCount) {
    auto waiting = RequestAsync("gone");
    engine::LogCapture log;
    EXPECT_EQ(RequestSync("gone"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not found assetbundle    path:"));
    ASSERT_EQ(Access::Loading().size(), 1u);
    // The failed call added nothing to the count and did not remove the record, so the earlier
    // request keeps its place.
    EXPECT_EQ(Access::Loading().at(1)->GetRefCount(), 1);
    // The waiting request still ends, with the failure of its own open.
    ASSERT_TRUE(StepUntil([&] { return waiting->IsDone(); }));
    EXPECT_TRUE(waiting->HasError());
    // The failed open still ends in an entry, holding the one reference of the waiting request.
    EXPECT_EQ(RefCount("gone"), 1);
}

TEST_F(AssetBundleLoaderTest, AMissingBundleFileFailsOnBothPaths) {
    {
        engine::LogCapture log;
        EXPECT_EQ(RequestSync("gone"), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "not found assetbundle    path:" + AssetBundleLoader::SyncBasePath() + "gone.movra3d"));
        // The synchronous path creates no entry on failure, so there is nothing to release.
        EXPECT_FALSE(Loaded("gone"));
    }
    {
        engine::LogCapture log;
        auto operation = RequestAsync("gone");
        ASSERT_NE(operation, nullptr);  // the open is only tried in a later frame
        ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); }));
        EXPECT_TRUE(operation->HasError());
        EXPECT_EQ(operation->GetAsset<engine::Texture>(), nullptr);
        LoadedAssetBundle* entry = AssetBundleLoader::GetLoadedAssetBundle(Key("gone"));
        // Unlike the synchronous path, a failed asynchronous open leaves an entry without a bundle
        // that carries the error text.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetAssetBundle(), nullptr);
        EXPECT_EQ(entry->GetError(), "File not found");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AssetBundle Loading Error    key :1   error :File not found"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "assetBundle is null"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AssetBundle is null   AssetName:gone.png   AssetBundleName :1"));
        Step();
        EXPECT_EQ(Access::OperationCount(), 0u);
        // That entry is released like any other, and with its last reference the name loses its
        // key.
        AssetBundleLoader::UnLoadAsset("gone.movra3d", false);
        EXPECT_FALSE(Access::PathMapping().contains("gone.movra3d"));
    }
}

TEST_F(AssetBundleLoaderTest, AnAssetTheBundleLacksFailsItsOperation) {
    WritePictureBundle("a");
    engine::LogCapture log;
    // The two failures differ: here the file opens and only the asset inside is absent, so the
    // caller has a bundle to release although it got no object.
    EXPECT_EQ((AssetBundleLoader::LoadAsset<engine::Texture>("a.movra3d", "other.png")), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Asset Object Is null     AssetName:other.png   AssetBundleName :1    Type :texture"));
    EXPECT_EQ(RefCount("a"), 1);  // the bundle itself opened: the request holds it
}

class DependencyTest : public AssetBundleLoaderTest {
protected:
    // Only direct dependencies are written down; the chain from a through b to c is worked out
    // when the manifest is asked for all of them.
    DependencyTest() {
        for (const char* name : {"a", "b", "c"}) WritePictureBundle(name);
        // a needs b, b needs c: a's full list is b, c.
        WriteManifest({{"a.movra3d", {"b.movra3d"}}, {"b.movra3d", {"c.movra3d"}}});
    }
};

TEST_F(DependencyTest, TheManifestComesFromTheBundleNamedAfterThePlatform) {
    loader->LoadAssetBundleManifest();
    ASSERT_NE(AssetBundleLoader::AssetBundleManifest(), nullptr);
    EXPECT_THAT(AssetBundleLoader::AssetBundleManifest()->GetAllDependencies("a.movra3d"),
                ElementsAre("b.movra3d", "c.movra3d"));
    // The manifest is loaded through a child object of the loader's own object, which is still
    // there afterwards.
    EXPECT_NE(loader->GetGameObject().FindChild("Load Manifest"), nullptr);
}

TEST_F(DependencyTest, ABundleIsHandedOverOnlyOnceEveryDependencyIsOpen) {
    loader->LoadAssetBundleManifest();
    // One start per frame, so that the dependencies open after the bundle itself.
    std::int64_t ticks = 0;
    // Each read moves the clock by 10'000 ticks, so a single start, timed by the reads around it,
    // uses up the whole frame.
    KrAssetBundle::TickClock::SetClockForTesting([&] { return ticks += 10'000; });

    auto operation = RequestAsync("a", {.useDependency = true});
    ASSERT_NE(operation, nullptr);
    // One record for a and one for each of its two dependencies, all made by the request itself
    // before any frame has run.
    EXPECT_EQ(Access::Loading().size(), 3u);
    // The two tables run in parallel: the same position in both means the same dependency, once as
    // a key and once as a path.
    EXPECT_THAT(Access::DependencyKeys().at(Key("a")), ElementsAre(Key("b"), Key("c")));
    EXPECT_THAT(Access::DependencyPaths().at(Key("a")), ElementsAre("b.movra3d", "c.movra3d"));
    // Bounded, so that an operation that never ends fails the assertion below instead of hanging
    // the test.
    for (int frame = 0; frame < 30 && !operation->IsDone(); ++frame) {
        Step();
        if (operation->IsDone()) {
            EXPECT_TRUE(Loaded("b") && Loaded("c")) << "frame " << frame;
        } else if (frame == 0) {
            // With one start per frame, c cannot be open after the first. This shows that the case
            // of late dependencies really occurs.
            EXPECT_FALSE(Loaded("c"));
        }
    }
    ASSERT_TRUE(operation->IsDone());
    EXPECT_NE(operation->GetAsset<engine::Texture>(), nullptr);

    // A second request of the open bundle leaves its dependencies' counts alone.
    ASSERT_NE(RequestSync("a", {.useDependency = true}), nullptr);
    // Dependencies are counted once per open bundle, not once per request: a stands at 2 while b
    // and c stay at 1.
    EXPECT_EQ(RefCount("a"), 2);
    EXPECT_EQ(RefCount("b"), 1);
    EXPECT_EQ(RefCount("c"), 1);

    // Brings a from 2 to 1 and leaves its dependencies alone. Only the release that takes a to 0
    // passes on to b and c.
    AssetBundleLoader::UnLoadAsset("a.movra3d", false);
    EXPECT_TRUE(Loaded("b"));
    AssetBundleLoader::UnLoadAsset("a.movra3d", false);
    EXPECT_FALSE(Access::PathMapping().contains("a.movra3d"));
    EXPECT_FALSE(Access::PathMapping().contains("b.movra3d"));
    EXPECT_FALSE(Access::PathMapping().contains("c.movra3d"));
    EXPECT_TRUE(Access::DependencyKeys().empty());
    EXPECT_TRUE(Access::DependencyPaths().empty());
}

TEST_F(DependencyTest, DependencyTablesOfUnequalLengthReleaseNoDependency) {
    loader->LoadAssetBundleManifest();
    ASSERT_NE(RequestSync("a", {.useDependency = true}), nullptr);
    // Saved while a is still mapped; after the release Key("a") would give a different number.
    const int a = Key("a");
    // Leaves two keys (b, c) against one path (b), so the tables no longer match position by
    // position.
    Access::DependencyPaths().at(a).pop_back();

    engine::LogCapture log;
    AssetBundleLoader::UnLoadAsset("a.movra3d", false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "********************wrong dependency count************************"));
    // The bundle itself goes and its rows leave both tables, but b and c keep their single
    // reference.
    EXPECT_FALSE(Loaded("a"));
    EXPECT_EQ(RefCount("b"), 1);
    EXPECT_EQ(RefCount("c"), 1);
    EXPECT_FALSE(Access::DependencyKeys().contains(a));
    EXPECT_FALSE(Access::DependencyPaths().contains(a));
}

TEST_F(DependencyTest, WithoutTheManifestARequestForDependenciesFailsBeforeAnyBundleTableChanges) {
    engine::LogCapture log;
    // The manifest bundle exists on disk but was not loaded in this test, so the dependencies
    // cannot be worked out and all three kinds of request return null.
    EXPECT_EQ(RequestAsync("a", {.useDependency = true}), nullptr);
    EXPECT_EQ(RequestSync("a", {.useDependency = true}), nullptr);
    EXPECT_EQ(AssetBundleLoader::LoadSceneAsync("a.movra3d", "a.movra", "a", false), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "_assetBundleManifest is null"));
    EXPECT_TRUE(Access::Loading().empty());
    EXPECT_FALSE(Loaded("a"));
    EXPECT_TRUE(Access::DependencyKeys().empty());
    EXPECT_EQ(Access::OperationCount(), 0u);
}

TEST_F(AssetBundleLoaderTest, AMissingManifestBundleLeavesNoManifest) {
    engine::LogCapture log;
    loader->LoadAssetBundleManifest();
    // No manifest was written here. The path in the log ends in the bare platform name, without
    // the extension that the other bundles carry.
    EXPECT_EQ(AssetBundleLoader::AssetBundleManifest(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "not found assetbundle    path:" + AssetBundleLoader::SyncBasePath() + "Android"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "manifest is null"));
}

TEST_F(AssetBundleLoaderTest, OpeningsStartWithinTheBudgetOfAFrame) {
    struct Case {
        std::int64_t ticksPerStart;
        std::size_t startedAfterFirstFrame;
        std::size_t startedAfterSecondFrame;
    };
    // Starts go on while the ticks spent in the frame stay below 10'000. At 4'000 each, 4'000 and
    // 8'000 allow another and 12'000 ends the frame after 3. At 9'999 a second one still fits, at
    // 12'000 only the first, and at 1'000 all four.
    for (const Case& c : {Case{4'000, 3, 4}, Case{12'000, 1, 2}, Case{1'000, 4, 4}, Case{9'999, 2, 4}}) {
        // The tables are static and would carry over from the previous case; the base paths are
        // then set up again before the next requests.
        Access::Reset();
        AssetBundleLoader::InitBasePath();
        std::int64_t ticks = 0;
        bool reading = false;
        // Each start costs the case's ticks: the clock moves on between the reads around it.
        KrAssetBundle::TickClock::SetClockForTesting([&] {
            // Reads come in pairs around a start: the first returns the time as it is, the second
            // adds the cost. With 4'000 the first pair gives 0 and 4'000.
            reading = !reading;
            return reading ? ticks : ticks += c.ticksPerStart;
        });
        for (const char* name : {"a", "b", "c", "d"}) ASSERT_NE(RequestAsync(name), nullptr);
        auto started = [] {
            std::size_t count = 0;
            for (const auto& [key, loading] : Access::Loading()) count += loading->Started() ? 1 : 0;
            return count;
        };
        Step();
        EXPECT_EQ(started(), c.startedAfterFirstFrame) << c.ticksPerStart;
        EXPECT_EQ(Access::CurLoadingTime(), 0) << "the budget is renewed after a frame that started a load";
        Step();
        // A finished load leaves the table, so those no longer listed are added as started. With
        // one finished and three still listed and started, this gives 3 + 1 = 4.
        EXPECT_EQ(started() + (4 - Access::Loading().size()), c.startedAfterSecondFrame) << c.ticksPerStart;
        // Lets the remaining opens finish, so that none of them reaches into the next case.
        StepUntil([] { return Access::Loading().empty(); });
    }
}

TEST_F(AssetBundleLoaderTest, NamesThatWouldLeaveTheBundleFolderAreRefused) {
    // Climbing with either kind of slash, an absolute path, a drive letter and a climb hidden
    // behind a folder are all covered, and both kinds of request must refuse each one.
    for (const std::string name : {"../secret.movra3d", "/etc/passwd", "a\\..\\b.movra3d", "c:x.movra3d",
                                   "x/../../y.movra3d", "..", ""}) {
        engine::LogCapture log;
        EXPECT_EQ(AssetBundleLoader::LoadAssetAsync(name, "x.png", engine::AssetType::Texture), nullptr) << name;
        EXPECT_EQ(AssetBundleLoader::LoadAsset<engine::Texture>(name, "x.png"), nullptr) << name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused the bundle name")) << name;
        EXPECT_FALSE(log.Contains("not found assetbundle")) << name;  // never became a path
    }
    EXPECT_TRUE(Access::Loading().empty());
    // A name with an empty step (as scene bundles have) is a path inside the folder.
    WriteBundle("scenes/main.movra3d", {{"main.png", Png()}});
    EXPECT_NE((AssetBundleLoader::LoadAsset<engine::Texture>("scenes//main.movra3d", "main.png")), nullptr);
}

TEST_F(AssetBundleLoaderTest, AManifestNamingARefusedDependencyStillOpensTheOthers) {
    WritePictureBundle("a");
    WritePictureBundle("b");
    // Both entries end in the same file name, but only the second stays inside the bundle folder.
    WriteManifest({{"a.movra3d", {"../b.movra3d", "b.movra3d"}}});
    loader->LoadAssetBundleManifest();
    engine::LogCapture log;
    auto operation = RequestAsync("a", {.useDependency = true});
    ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); }));
    EXPECT_NE(operation->GetAsset<engine::Texture>(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"../b.movra3d\""));
    // The refused name gets no row, so the release later finds only dependencies that were really
    // requested.
    EXPECT_THAT(Access::DependencyPaths().at(Key("a")), ElementsAre("b.movra3d"));
}

TEST_F(AssetBundleLoaderTest, TheDiagnosticDumpListsEveryLoadedBundleSorted) {
    WritePictureBundle("a");
    WritePictureBundle("b");
    // The order fixes the keys: a gets 1 and b gets 2. The second request for a raises its count
    // to 2.
    RequestSync("a");
    RequestSync("b");
    RequestSync("a");
    const std::filesystem::path previous = std::filesystem::current_path();
    // The dump is written under a relative name, so the working directory points to the temporary
    // folder for the call. It belongs to the whole process and is put back right after.
    std::filesystem::current_path(dataDirectory.Path());
    AssetBundleLoader::SaveLoadedAssetBundle();
    std::filesystem::current_path(previous);

    std::ifstream in(dataDirectory.Path() / "LoadedAssetBundle");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The names in the dump are the numeric keys, not the bundle file names.
    EXPECT_THAT(lines, ElementsAre("name :1  ref count :2", "name :2  ref count :1"));
}

TEST(LoadedAssetBundleTest, ACountAtZeroDoesNotGoBelow) {
    engine::LogCapture log;
    // An entry may be made without a bundle, as after a failed open. It logs that at construction
    // and still starts with a count of 1.
    LoadedAssetBundle entry(nullptr, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "assetBundle is null"));
    EXPECT_EQ(entry.DropReference(), 0);
    // The first drop went from 1 to 0. This one stays at 0 and is logged, so a release too many
    // cannot make the count negative.
    EXPECT_EQ(entry.DropReference(), 0);
    EXPECT_EQ(entry.GetRefCount(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "below 0"));
}

}  // namespace
