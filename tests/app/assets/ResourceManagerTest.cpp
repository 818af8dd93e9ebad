/*
 * Puts the asset manager through whole requests: a test writes a bundle, asks for an asset, steps
 * until the callback comes and then looks at the active list and the bundle's reference count. The
 * two belong together, because a request holds one reference to its opened bundle until a pass
 * releases the request, and losing the last reference unloads the bundle. Ordinary requests leave
 * by themselves, while others wait for ReleasePreLoad or ReleaseObjectRef. The remaining tests
 * cover names, ids, the resources folder and scene placement.
 */
#include "support/AssetTestEnvironment.h"
#include "assets/LoadAsset.h"
#include "assets/LoadedAssetBundle.h"
#include "assets/ResourceManager.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

#include <fstream>

namespace {

using KrAssetBundle::AssetBundleLoader;
using ::testing::ElementsAre;

constexpr const char* kDalbo = "Contents/Dalbo/Dalbo_0001";
const std::string kDalboAsset = "assets/resource_editor/contents/dalbo/dalbo_0001.quabe";
const std::string kDalboBundle = kDalboAsset + ".movra3d";

class ResourceManagerTest : public AssetTestEnvironment {
protected:
    // The fixture keeps only a reference, so a test that destroys the manager must go on with the
    // static methods alone.
    ResourceManagerTest() : manager(StartManager()) {}

    // Writes the bundle of one asset as the manager names it.
    void WriteAsset(KrResourceType type, const std::string& path, const Bytes& bytes) {
        // The same name goes inside the bundle and, with its suffix, onto the bundle file, so that
        // a request finds both.
        const std::string asset = ResourceManager::GetAssetName(path, type, false);
        WriteBundle(ResourceManager::GetAssetBundleName(asset), {{asset, bytes}});
    }
    // Null once the bundle is no longer loaded, which is how the tests see an unload.
    static KrAssetBundle::LoadedAssetBundle* Entry(const std::string& bundleName) {
        return AssetBundleLoader::GetLoadedAssetBundle(AssetBundleLoader::GetPathIndex(bundleName));
    }
    // A bundle that is not loaded counts as 0; tests that need to tell an unload from an entry
    // without references check Entry for null.
    static int RefCount(const std::string& bundleName) {
        KrAssetBundle::LoadedAssetBundle* entry = Entry(bundleName);
        return entry ? entry->GetRefCount() : 0;
    }
    // The list can hold empty entries, hence the check before the id is read. A request stays
    // listed after its callback, until a pass releases it.
    bool IsActive(int id) const {
        for (const auto& request : manager.ActiveList())
            if (request && request->GetID() == id) return true;
        return false;
    }

    // Loads the character template asynchronously and counts the callbacks; `notRelease` keeps
    // the request.
    int LoadDalbo(bool notRelease = false) {
        // The returned id is what IsActive, CancelLoadResourceAsync and ReleasePreLoad take.
        return manager.LoadResourceAsync<engine::GameObject>(
            KrResourceType::Template, kDalbo,
            [this](engine::GameObject* object) {
                ++calls;
                received = object;
            },
            {.keepAcrossScenes = true, .notRelease = notRelease});
    }

    ResourceManager& manager;
    int calls = 0;
    // A handle rather than a pointer: it turns false when the object is destroyed, so tests can
    // ask whether the object outlived its bundle.
    engine::Handle<engine::GameObject> received;
};

// A plain TEST, since the names come from static methods and need no running manager.
TEST(ResourceManagerNames, AssetNamesAreTheLowerCaseEditorPathWithTheKindsExtension) {
    struct Case {
        const char* path;
        KrResourceType type;
        bool useResourcesFolder;
        const char* expected;
    };
    // Outside the resources folder the path is lower-cased, put under the editor folder and given
    // an extension by kind, so UI/Skin as a material becomes assets/resource_editor/ui/skin.mat. A
    // font gets no extension. With the resources folder the path comes back unchanged, capitals
    // included.
    const Case cases[] = {
        {"Contents/Dalbo/Dalbo_0001", KrResourceType::Template, false, "assets/resource_editor/contents/dalbo/dalbo_0001.quabe"},
        {"Contents/Background/BG_Room", KrResourceType::Template, false, "assets/resource_editor/contents/background/bg_room.quabe"},
        {"UI/Skin", KrResourceType::Material, false, "assets/resource_editor/ui/skin.mat"},
        {"Table/Words", KrResourceType::Table, false, "assets/resource_editor/table/words.bytes"},
        {"Sound/Ring", KrResourceType::Sound, false, "assets/resource_editor/sound/ring.wav"},
        {"Font/Nanum", KrResourceType::Font, false, "assets/resource_editor/font/nanum"},
        {"UI/Popup/PopupCommon", KrResourceType::Template, true, "UI/Popup/PopupCommon"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResourceManager::GetAssetName(c.path, c.type, c.useResourcesFolder), c.expected) << c.path;
    EXPECT_EQ(ResourceManager::GetAssetBundleName("a/b.quabe"), "a/b.quabe.movra3d");
    // The scenes folder is followed by an empty part and a second slash.
    EXPECT_EQ(ResourceManager::GetSceneAssetName(SceneType::Main, "Main", false), "assets/resource_editor/scenes//main.movra");
    // The scene type makes no difference here: Intro and Main give the same name for the same
    // scene.
    EXPECT_EQ(ResourceManager::GetSceneAssetName(SceneType::Intro, "Main", false), "assets/resource_editor/scenes//main.movra");
    EXPECT_EQ(ResourceManager::GetSceneAssetName(SceneType::Main, "Main", true), "Main");
    // Of the kinds 0 to 9, only 0 counts as creative.
    for (int type = 0; type <= 9; ++type)
        EXPECT_EQ(ResourceManager::IsCreativeResource(static_cast<KrResourceType>(type)), type == 0) << type;
}

TEST_F(ResourceManagerTest, InitializeCreatesTheBundleCacheUnderTheManager) {
    ASSERT_NE(ResourceManager::GetAssetBundleLoader(), nullptr);
    // The loader's object hangs under the manager's, and after Destroy below neither can be found.
    EXPECT_EQ(ResourceManager::GetAssetBundleLoader()->GetGameObject().Parent(), &manager.GetGameObject());
    EXPECT_EQ(ResourceManager::GetAssetBundleLoader()->GetGameObject().Name(), "AssetBundleLoader");
    EXPECT_EQ(AssetBundleLoader::AsyncBasePath(), dataDirectory.Path().string() + "/AssetBundle/Android/");
    EXPECT_EQ(manager.GetGameObject().GetScene().Name(), engine::SceneManager::kKeepAcrossLoadsName);

    ResourceManager::Destroy();
    EXPECT_EQ(ResourceManager::GetAssetBundleLoader(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Singleton_ResourceManager"), nullptr);
    EXPECT_FALSE(ResourceManager::HasInstance());
}

// Synchronous and asynchronous requests draw their ids from one counter, and an id is used up even
// when the load cannot succeed.
TEST_F(ResourceManagerTest, RequestIdsStartAtZeroAndGrowByOneFailuresIncluded) {
    WriteAsset(KrResourceType::Template, kDalbo, Template("Dalbo"));
    EXPECT_EQ(LoadDalbo(), 0);
    // There is no such bundle and no callback to tell, yet the request takes id 1.
    EXPECT_EQ(manager.LoadResourceAsync<engine::Texture>(KrResourceType::Template, "Missing/None", nullptr), 1);
    EXPECT_EQ(LoadDalbo(), 2);
    EXPECT_NE((manager.LoadAsset<engine::GameObject>(kDalboAsset, {.creative = true})), nullptr);
    EXPECT_EQ(LoadDalbo(), 4);  // the synchronous request took id 3
}

// Follows one ordinary request through its life: the callback comes in one pass, and the request
// and its bundle reference go in the next.
TEST_F(ResourceManagerTest, ATemplateIsInstantiatedCalledBackOnceAndReleasedInTheNextPass) {
    WriteAsset(KrResourceType::Template, kDalbo, Template("Dalbo"));
    const int id = LoadDalbo();
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->Name(), "Dalbo");
    EXPECT_NE(received->FindChild("Head"), nullptr);
    EXPECT_EQ(received->GetScene().Name(), engine::SceneManager::kKeepAcrossLoadsName);
    // Straight after the callback the request is still listed and still holds its reference.
    EXPECT_TRUE(IsActive(id));
    EXPECT_EQ(RefCount(kDalboBundle), 1);

    Step();
    EXPECT_FALSE(IsActive(id));
    EXPECT_EQ(Entry(kDalboBundle), nullptr);  // its one reference went with the request
    EXPECT_TRUE(received);                   // unloaded without the objects loaded from it
    // One more step, after which no object named LoadAsset may be left in the scene.
    Step();
    EXPECT_EQ(engine::GameObject::Find("LoadAsset"), nullptr);
    // Extra passes, so that a second callback would show in the count.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(calls, 1);
}

// Compares pointers: the asset handed to the callback must be the very object that the loaded
// bundle returns for that name.
TEST_F(ResourceManagerTest, AMaterialIsHandedOverAsLoadedNotCopied) {
    WriteAsset(KrResourceType::Material, "UI/Skin", Text(R"({"colour": "red"})"));
    std::shared_ptr<engine::TextAsset> material;
    manager.LoadResourceAsync<engine::TextAsset>(
        KrResourceType::Material, "UI/Skin", [&](std::shared_ptr<engine::TextAsset> asset) { material = asset; },
        {.keepAcrossScenes = true, .notRelease = true});
    ASSERT_TRUE(StepUntil([&] { return material != nullptr; }));
    const std::string name = ResourceManager::GetAssetName("UI/Skin", KrResourceType::Material, false);
    // Entry can be dereferenced here because notRelease keeps the request, and with it the bundle,
    // loaded.
    auto& bundle = *Entry(ResourceManager::GetAssetBundleName(name))->GetAssetBundle();
    EXPECT_EQ(bundle.LoadAsset(name, engine::AssetType::Text).asset.As<engine::TextAsset>(), material);
    EXPECT_EQ(material->Text(), R"({"colour": "red"})");
}

// A cancelled request is not dropped on the spot: it stays listed until a pass releases it, which
// gives back the bundle reference without any callback.
TEST_F(ResourceManagerTest, CancellingSuppressesTheCallbackAndStillReleasesTheBundle) {
    WriteAsset(KrResourceType::Template, kDalbo, Template("Dalbo"));
    const int id = LoadDalbo();
    manager.CancelLoadResourceAsync(id + 100);  // not an active request: nothing changes
    manager.CancelLoadResourceAsync(id);
    ASSERT_TRUE(StepUntil([&] { return !IsActive(id); }));
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine::GameObject::Find("Dalbo"), nullptr);  // nothing was instantiated
    EXPECT_EQ(Entry(kDalboBundle), nullptr);
    // No load may be left behind in the loader either.
    EXPECT_TRUE(Access::Loading().empty());

    const int other = LoadDalbo();
    // The next id, not handed out yet, must not affect the request before it.
    manager.CancelLoadResourceAsync(other + 1);
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
}

// Failure is reported through the same callback as success, with a null object, so a caller that
// waits for the callback is not left hanging.
TEST_F(ResourceManagerTest, AFailedLoadCallsBackWithNoneOnce) {
    engine::LogCapture log;
    LoadDalbo();  // no such bundle
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(received);
    // The text is matched to the letter, including the runs of four spaces and the lower-case
    // kind.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "failed load asset    assetbundleName :" + kDalboBundle +
                                                          "    AssetName:" + kDalboAsset + "    Type :template"));
    EXPECT_TRUE(manager.ActiveList().empty());
}

TEST_F(ResourceManagerTest, RequestsAreReleasedAfterTheirDelayOrWhenTheyMayBe) {
    WriteAsset(KrResourceType::Template, kDalbo, Template("Dalbo"));
    // Synchronous: two passes after the load.
    ASSERT_NE((manager.LoadAsset<engine::GameObject>(kDalboAsset, {.creative = true})), nullptr);
    // LoadAsset returns the object and not an id, so the id is read from the newest request, at
    // the back of the list.
    const int sync = manager.ActiveList().back()->GetID();
    Step();
    EXPECT_TRUE(IsActive(sync));
    Step();
    EXPECT_FALSE(IsActive(sync));

    // notRelease: only after ReleasePreLoad; CancelAllAsyncLoad leaves it alone.
    const int kept = LoadDalbo(true);
    // Asks for the same bundle as the kept request, so the two share one cache entry; its callback
    // fails the test if it ever runs.
    const int plain = manager.LoadResourceAsync<engine::GameObject>(
        KrResourceType::Template, kDalbo, [&](engine::GameObject*) { ADD_FAILURE() << "cancelled"; },
        {.keepAcrossScenes = true});
    manager.CancelAllAsyncLoad();
    // Waits for both outcomes: the kept request has called back and the cancelled one has left the
    // list.
    ASSERT_TRUE(StepUntil([&] { return calls > 0 && !IsActive(plain); }));
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_TRUE(IsActive(kept));
    // The cancelled request has given back its reference, so only the kept one's is left.
    EXPECT_EQ(RefCount(kDalboBundle), 1);
    // Only allows the release; the request leaves the list in the following step.
    manager.ReleasePreLoad(kept);
    Step();
    EXPECT_FALSE(IsActive(kept));
    EXPECT_EQ(Entry(kDalboBundle), nullptr);
}

// An object reference request differs from an ordinary one in two ways: it stays until
// ReleaseObjectRef, and its bundle takes the loaded objects along when it unloads.
TEST_F(ResourceManagerTest, AnObjectReferenceRequestHoldsItsBundleUntilReleasedThenUnloadsItsObjects) {
    WriteAsset(KrResourceType::Template, kDalbo, Template("Dalbo"));
    int parameter = 0;
    const int id = manager.LoadAssetAsync_ObjectRef<engine::GameObject>(
        kDalboAsset,
        [&](engine::GameObject* object, int value) {
            received = object;
            parameter = value;
            ++calls;
        },
        7, {.creative = true, .keepAcrossScenes = true});
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    // The 7 given with the request comes back as the callback's second argument.
    EXPECT_EQ(parameter, 7);
    ASSERT_TRUE(received);
    // An ordinary request would have been released within these passes.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_TRUE(IsActive(id));
    EXPECT_EQ(RefCount(kDalboBundle), 1);

    manager.ReleaseObjectRef(KrResourceType::Material, kDalbo);  // another kind: another bundle name
    Step();
    EXPECT_TRUE(IsActive(id));
    // Kind and path together give the asset name the request was made with, so this call matches
    // it.
    manager.ReleaseObjectRef(KrResourceType::Template, kDalbo);
    Step();
    EXPECT_FALSE(IsActive(id));
    EXPECT_EQ(Entry(kDalboBundle), nullptr);
    // The objects are gone one step after the bundle's entry, unlike those of an ordinary request,
    // which stay.
    Step();
    EXPECT_FALSE(received);  // destroyed with the bundle's objects
}

// A kept request holds the only reference while two others for the same bundle fail. If a failure
// gave back a reference it never took, the count would fall from 1 to 0 and the kept request would
// lose its bundle.
TEST_F(ResourceManagerTest, ARequestWhoseBundleDidNotOpenReleasesNoReferenceOfAnother) {
    WriteAsset(KrResourceType::Template, kDalbo, Template("Dalbo"));
    LoadDalbo(true);
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    ASSERT_EQ(RefCount(kDalboBundle), 1);

    // With dependencies asked for and no manifest, neither request opens the bundle.
    int failed = 0;
    // Adds 1 for a null object and 100 for a real one, so a total of exactly 1 means one callback,
    // with none.
    manager.LoadAssetAsync<engine::GameObject>(
        kDalboAsset, [&](engine::GameObject* object) { failed += object ? 100 : 1; },
        {.creative = true, .useDependency = true, .keepAcrossScenes = true});
    EXPECT_EQ((manager.LoadAsset<engine::GameObject>(kDalboAsset, {.creative = true, .useDependency = true})), nullptr);
    for (int i = 0; i < 4; ++i) Step();
    EXPECT_EQ(failed, 1);
    // Both failed requests have been released, which leaves the kept one.
    EXPECT_EQ(manager.ActiveList().size(), 1u);
    EXPECT_EQ(RefCount(kDalboBundle), 1);
}

TEST_F(ResourceManagerTest, ResourcesFolderLoadsAreAlwaysInstances) {
    std::filesystem::create_directories(dataDirectory.Path() / "resources" / "Pool");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(dataDirectory.Path() / "resources" / "Pool" / "Coin.json") << R"({"name": "Coin"})";
    SetResourcesFolder(dataDirectory.Path() / "resources");

    const AssetLoadOptions fromTheFolder{.useResourceFolder = true, .keepAcrossScenes = true};
    engine::GameObject* now = manager.LoadResource<engine::GameObject>(KrResourceType::Template, "Pool/Coin", fromTheFolder);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->Name(), "Coin");
    EXPECT_EQ(now->GetScene().Name(), engine::SceneManager::kKeepAcrossLoadsName);
    // A name without a file gives null.
    EXPECT_EQ((manager.LoadResource<engine::GameObject>(KrResourceType::Template, "Pool/None", fromTheFolder)), nullptr);

    engine::GameObject* later = nullptr;
    manager.LoadResourceAsync<engine::GameObject>(
        KrResourceType::Template, "Pool/Coin", [&](engine::GameObject* object) { later = object; },
        {.useResourceFolder = true});
    ASSERT_TRUE(StepUntil([&] { return later != nullptr; }));
    // The same file loaded twice gives two objects, so changing one leaves the other as it was.
    EXPECT_NE(later, now);
    EXPECT_EQ(later->Name(), "Coin");
}

// Covers both ways to create an object, by name and from a template, and then moving an existing
// object to the scene that outlives scene loads.
TEST_F(ResourceManagerTest, SceneObjectsItCreatesSurviveSceneLoads) {
    engine::GameObject& made = ResourceManager::CreateSceneObject("Made");
    EXPECT_EQ(made.GetScene().Name(), engine::SceneManager::kKeepAcrossLoadsName);
    WriteAsset(KrResourceType::Template, kDalbo, Template("Dalbo"));
    // Opened directly and not through the manager, because CreateSceneObject needs the template
    // itself.
    engine::BundleResult opened = engine::AssetBundle::LoadFromFile(BundleFolder() / kDalboBundle);
    ASSERT_TRUE(opened) << opened.error;
    auto dalbo = opened.bundle->LoadAsset(kDalboAsset, engine::AssetType::Template).asset.As<engine::TemplateAsset>();
    engine::GameObject* copy = ResourceManager::CreateSceneObject(*dalbo);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Dalbo");
    EXPECT_EQ(copy->GetScene().Name(), engine::SceneManager::kKeepAcrossLoadsName);

    // A component's object counts by its root; other objects are left alone.
    engine::GameObject& child = engine::GameObject::Create("Parent").CreateChild("Child");
    // Given only the child's transform, the call moves the whole tree, and the child's scene
    // changes with its root.
    ResourceManager::SetKeepAcrossScenes(&child.GetTransform());
    EXPECT_EQ(child.GetScene().Name(), engine::SceneManager::kKeepAcrossLoadsName);
    // Null is accepted and does nothing.
    ResourceManager::SetKeepAcrossScenes(static_cast<engine::GameObject*>(nullptr));
}

// Once its object is being destroyed, the manager refuses new requests: asynchronous ones return
// the invalid id and synchronous ones return null.
TEST_F(ResourceManagerTest, NoRequestIsMadeWhileTheManagerGoes) {
    engine::LogCapture log;
    // No step follows, so the calls below reach the manager while it is on its way out.
    engine::Destroy(&manager.GetGameObject());
    EXPECT_EQ(LoadDalbo(), ResourceManager::_invalidAsyncID);
    EXPECT_EQ((manager.LoadAsset<engine::GameObject>(kDalboAsset, {.creative = true})), nullptr);
    EXPECT_EQ(manager.LoadSceneAsync("Main", SceneType::Main, true, nullptr), ResourceManager::_invalidAsyncID);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "failed create loadasset"));
    // A null request is logged as an error.
    manager.ReleaseLoadResource(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LoadAsset is null"));
}

// The line is written as the request is made, so no step is needed before looking for it.
TEST_F(ResourceManagerTest, ARequestLogsItsNames) {
    engine::LogCapture log;
    LoadDalbo(true);
    EXPECT_TRUE(log.Contains("SetAssetName _assetName:" + kDalboAsset + ", _assetBundleName: " + kDalboBundle +
                             ", _notRelease: true"));
}

}  // namespace
