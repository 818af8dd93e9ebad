/*
 * Covers scene slots and the lighting that travels with a scene. The first fixture writes scene
 * bundles, starts loads through KrSceneManager and collects the scene names passed to the
 * callback; tests step frames until a name arrives and then inspect the slot, the scene's root
 * object and the log. A slot is filled as soon as a load is requested, while the scene's objects
 * exist only after the load finishes, and several tests depend on that gap. The second fixture
 * drives SaveSceneLighting directly. Both work on the shared SceneLighting::Current(), so tests
 * set up the lightmap slots and fog they depend on.
 */
#include "support/AssetTestEnvironment.h"
#include "assets/KrSceneManager.h"
#include "assets/SaveSceneLighting.h"
#include "support/ExrTestFile.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLighting.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// These fractions are exact in binary floating point, so tests can compare the applied fog for
// equality.
const std::string kFog = R"({"colour": [0.25, 0.5, 0.75, 1]})";

class KrSceneManagerTest : public AssetTestEnvironment {
protected:
    // The manifest has to be on disk before it is loaded. The tags match the slots the scenes are
    // normally loaded into: "Main" for the Main slot and "Intro" for Other.
    KrSceneManagerTest() : manager(StartManager()) {
        WriteManifest({});
        manager.LoadAssetBundleManifest();
        WriteScene("Main", "Main");
        WriteScene("Other", "Intro");
    }

    // The bundle of a scene: its root object "<name>Root" tagged `tag`, with its lighting and
    // a nested "Button".
    void WriteScene(const std::string& name, const std::string& tag) {
        const std::string asset = ResourceManager::GetSceneAssetName(SceneType::None, name, false);
        // "Button" sits one level down in "Panel", ahead of the direct child "Button2", which lets
        // a test check the search order. The lighting component carries the fog that
        // InitializeScene and SetActiveScene are expected to apply.
        const std::string root = R"({"name": ")" + name + R"(Root", "tag": ")" + tag + R"(",
            "components": [{"type": "SaveSceneLighting", "fields": {"_lightMapName": "lightmap-0", "_fogColor": )" +
                                 kFog + R"(}}],
            "children": [{"name": "Panel", "children": [{"name": "Button"}]}, {"name": "Button2"}]})";
        // The scene's template sits in its bundle under the folder path of its asset name.
        WriteBundle(ResourceManager::GetAssetBundleName(asset),
                    {{KrAssetBundle::CollapseSlashes(asset), Text(root)}});
    }
    // Returns the request id, or _invalidAsyncID when nothing had to be requested. The callback
    // only appends the name, so calledBack keeps the order of completion.
    int Load(const std::string& name, SceneType type, const KrSceneManager::SceneLoadOptions& options) {
        return KrSceneManager::LoadSceneAsync(name, type, options,
                                              [this](const std::string& scene) { calledBack.push_back(scene); });
    }
    bool LoadAndWait(const std::string& name, SceneType type, const KrSceneManager::SceneLoadOptions& options) {
        // Counted before the load starts, so earlier callbacks in the same test do not end the
        // wait and one made during Load itself is not missed.
        const std::size_t before = calledBack.size();
        Load(name, type, options);
        return StepUntil([&] { return calledBack.size() > before; });
    }
    // Null when the scene is not loaded or has no root, so tests that go on to use the root assert
    // it or wait for the load first.
    static engine::GameObject* Root(const std::string& scene) {
        engine::Scene* loaded = engine::Scenes().GetSceneByName(scene);
        return loaded && loaded->RootCount() > 0 ? loaded->RootObjects().front() : nullptr;
    }

    ResourceManager& manager;
    std::vector<std::string> calledBack;
};

TEST_F(KrSceneManagerTest, ASceneLoadsIntoItsSlotAndCallsBackWithItsName) {
    const int id = Load("Main", SceneType::Main, {.additive = true});
    EXPECT_GE(id, 0);
    // The slot already names its scene and counts as active here, before a single frame has been
    // stepped.
    KrSceneManager::KrSceneData* data = KrSceneManager::GetSceneData(SceneType::Main);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetSceneName(), "Main");
    EXPECT_TRUE(data->IsActive());

    ASSERT_TRUE(StepUntil([&] { return !calledBack.empty(); }));
    EXPECT_THAT(calledBack, ElementsAre("Main"));
    EXPECT_TRUE(KrSceneManager::IsSceneLoaded("Main"));
    ASSERT_NE(Root("Main"), nullptr);
    EXPECT_EQ(Root("Main")->Name(), "MainRoot");

    engine::GameObject* button = KrSceneManager::FindSceneObject(SceneType::Main, "Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Parent()->Name(), "Panel");  // depth first: before the later root child
    EXPECT_EQ(KrSceneManager::FindSceneObject(SceneType::Main, "MainRoot"), Root("Main"));
    // An empty name finds nothing, and neither does a search in a slot that holds no scene, even
    // though "Button" exists in another slot.
    EXPECT_EQ(KrSceneManager::FindSceneObject(SceneType::Main, ""), nullptr);
    EXPECT_EQ(KrSceneManager::FindSceneObject(SceneType::Intro, "Button"), nullptr);
    // The callback can arrive while the finished request is still listed; one more frame lets the
    // manager remove it.
    Step();
    EXPECT_TRUE(manager.ActiveList().empty());
}

TEST_F(KrSceneManagerTest, ASlotSwitchesItsTaggedRootsAndRestoresTheLighting) {
    ASSERT_TRUE(LoadAndWait("Main", SceneType::Main, {.additive = true}));
    // Two slots, so that the cut to one slot by InitializeScene is visible.
    engine::SceneLighting::Current().lightmaps.resize(2);
    KrSceneManager::InitializeScene(SceneType::Main);
    EXPECT_EQ(engine::SceneLighting::Current().fogColor, (engine::Color{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(engine::SceneLighting::Current().lightmaps.size(), 1u);

    KrSceneManager::SetActiveScene(SceneType::Main, false);
    EXPECT_FALSE(Root("Main")->ActiveSelf());
    EXPECT_FALSE(KrSceneManager::GetSceneData(SceneType::Main)->IsActive());

    // Clearing the fog first proves that switching the slot on applies the scene's lighting again,
    // rather than leaving the earlier values.
    engine::SceneLighting::Current().fogColor = {};
    KrSceneManager::SetActiveScene(SceneType::Main, true);
    EXPECT_TRUE(Root("Main")->ActiveSelf());
    EXPECT_EQ(engine::SceneLighting::Current().fogColor, (engine::Color{0.25f, 0.5f, 0.75f, 1}));
}

TEST_F(KrSceneManagerTest, LoadingTheSceneASlotHoldsOnlySwitchesItOn) {
    ASSERT_TRUE(LoadAndWait("Main", SceneType::Main, {.additive = true}));
    // Clears the finished request from the active list, so that the empty list checked at the end
    // says something about the second Load.
    Step();
    KrSceneManager::SetActiveScene(SceneType::Main, false);
    // The slot already holds "Main", so its root is switched back on and no request is made, which
    // is why the id is invalid.
    EXPECT_EQ(Load("Main", SceneType::Main, {.additive = true}), ResourceManager::_invalidAsyncID);
    EXPECT_TRUE(Root("Main")->ActiveSelf());
    EXPECT_TRUE(manager.ActiveList().empty());  // nothing was requested
}

TEST_F(KrSceneManagerTest, AnotherSceneInATakenSlotUnloadsTheFirst) {
    ASSERT_TRUE(LoadAndWait("Main", SceneType::Main, {.additive = true}));
    engine::LogCapture log;
    // The slot changes owner at once, with an error in the log, while "Main" is only checked as
    // unloaded after the new scene has called back.
    Load("Other", SceneType::Main, {.additive = true});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "already Load Scene    type :Main"));
    EXPECT_EQ(KrSceneManager::GetSceneData(SceneType::Main)->GetSceneName(), "Other");
    ASSERT_TRUE(StepUntil([&] { return calledBack.size() == 2; }));
    EXPECT_FALSE(KrSceneManager::IsSceneLoaded("Main"));
    EXPECT_TRUE(KrSceneManager::IsSceneLoaded("Other"));
}

TEST_F(KrSceneManagerTest, AnAdditiveLoadWithDisableSwitchesTheOtherSlotsOff) {
    ASSERT_TRUE(LoadAndWait("Main", SceneType::Main, {.additive = true}));
    // The disable option affects the slots already filled, not the one being loaded: Main goes off
    // and Other comes up active.
    ASSERT_TRUE(LoadAndWait("Other", SceneType::Intro, {.additive = true, .disable = true}));
    EXPECT_FALSE(KrSceneManager::GetSceneData(SceneType::Main)->IsActive());
    EXPECT_FALSE(Root("Main")->ActiveSelf());
    EXPECT_TRUE(Root("Other")->ActiveSelf());
}

TEST_F(KrSceneManagerTest, ANonAdditiveLoadForgetsEverySlotAndAFailedLoadStillCallsBack) {
    ASSERT_TRUE(LoadAndWait("Main", SceneType::Main, {.additive = true}));
    engine::LogCapture log;
    // Default options mean a non-additive load. "Gone" has no bundle, yet the request gets a valid
    // id, because the failure only appears once the load runs.
    EXPECT_GE(Load("Gone", SceneType::Intro, {}), 0);
    // The Main slot is forgotten when the load is requested, not when it ends, so a failed load
    // does not bring it back.
    EXPECT_EQ(KrSceneManager::GetSceneData(SceneType::Main), nullptr);
    ASSERT_NE(KrSceneManager::GetSceneData(SceneType::Intro), nullptr);
    // Two callbacks: one from loading "Main" above and one from the failed "Gone". A caller
    // waiting on the callback is therefore not left hanging by a failure.
    ASSERT_TRUE(StepUntil([&] { return calledBack.size() == 2; }));
    EXPECT_EQ(calledBack.back(), "Gone");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AssetBundle is null   AssetName:assets/resource_editor/scenes//gone.movra"));
}

TEST_F(KrSceneManagerTest, ABundleWithoutTheSceneFailsAndStillCallsBack) {
    // The bundle exists but holds only an image, so opening it works and the failure comes one
    // stage later than for a missing bundle, with a different error.
    WriteBundle(ResourceManager::GetAssetBundleName(ResourceManager::GetSceneAssetName(SceneType::None, "Empty", false)),
                {{"assets/resource_editor/scenes/empty.png", Png()}});
    engine::LogCapture log;
    ASSERT_TRUE(LoadAndWait("Empty", SceneType::Intro, {.additive = true}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AsyncOperation is null     AssetName:assets/resource_editor/scenes//empty.movra"));
    EXPECT_FALSE(KrSceneManager::IsSceneLoaded("Empty"));
}

TEST_F(KrSceneManagerTest, ACancelledSceneRequestUnloadsTheSceneAndDoesNotCallBack) {
    const int id = Load("Main", SceneType::Main, {.additive = true});
    // Cancelling does not stop the work at once: the request stays listed for some frames, and the
    // scene has to be gone after it ends.
    manager.CancelLoadResourceAsync(id);
    ASSERT_TRUE(StepUntil([&] { return manager.ActiveList().empty(); }));
    Step();
    EXPECT_TRUE(calledBack.empty());
    EXPECT_FALSE(KrSceneManager::IsSceneLoaded("Main"));
}

TEST_F(KrSceneManagerTest, AfterALoadOnlyLightmapSlotsWithoutAColourMapAreFilled) {
    auto kept = std::make_shared<engine::Texture>(1, 1, "baked-0");
    // Slot 0 already has a colour map and slot 1 has none, which separates keeping a texture from
    // filling an empty slot.
    engine::SceneLighting::Current().lightmaps = {engine::LightmapData{kept, nullptr}, engine::LightmapData{}};
    engine::LogCapture log;
    ASSERT_TRUE(LoadAndWait("Main", SceneType::Main, {.additive = true}));
    ASSERT_EQ(engine::SceneLighting::Current().lightmaps.size(), 2u);
    EXPECT_EQ(engine::SceneLighting::Current().lightmaps[0].lightmapColor, kept);
    // Each slot's texture is asked for from its own bundle beside the scene's.
    const std::string folder = KrAssetBundle::AssetBundleLoader::SyncBasePath() + "assets/resource_editor/scenes//main/";
    // Two slots give the indexes 0 and 1. The bundle for slot 0 is looked up even though its map
    // is kept, and no index 2 is tried.
    EXPECT_TRUE(log.Contains("not found assetbundle    path:" + folder + "lightmap-0_comp_light.exr.movra3d"));
    EXPECT_TRUE(log.Contains("not found assetbundle    path:" + folder + "lightmap-1_comp_light.exr.movra3d"));
    EXPECT_FALSE(log.Contains("lightmap-2"));
}

TEST_F(KrSceneManagerTest, AnEmptyLightmapSlotIsFilledFromTheLightmapsExrBundle) {
    const std::string asset = "assets/resource_editor/scenes//main/lightmap-0_comp_light.exr";
    // Same rule as for scenes: the bundle is named from the path with the double slash, while its
    // entry uses the collapsed path.
    WriteBundle(ResourceManager::GetAssetBundleName(asset),
                {{KrAssetBundle::CollapseSlashes(asset), engine::test::exr::Write(engine::test::exr::Sample(engine::test::exr::kHalf, true))}});
    engine::SceneLighting::Current().lightmaps = {engine::LightmapData{}};
    ASSERT_TRUE(LoadAndWait("Main", SceneType::Main, {.additive = true}));
    // The texture comes from its own load and may arrive after the scene's callback, hence the
    // second wait. Using at(0) makes an emptied list throw instead of reading out of bounds.
    ASSERT_TRUE(StepUntil([&] { return engine::SceneLighting::Current().lightmaps.at(0).lightmapColor != nullptr; }));
    const auto& filled = engine::SceneLighting::Current().lightmaps[0].lightmapColor;
    EXPECT_EQ(filled->Width(), 2);
    EXPECT_EQ(filled->PixelAt(1, 0), 0x00ff00ffu);
}

TEST_F(KrSceneManagerTest, SlotsOfAnUnloadedSceneSayLoadingIsNotComplete) {
    Load("Main", SceneType::Main, {.additive = true});
    engine::LogCapture log;
    // No frame has been stepped, so the scene has no objects to switch yet. The slot logs an error
    // but still records that it is inactive.
    KrSceneManager::SetActiveScene(SceneType::Main, false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Loading is not complete yet"));
    EXPECT_FALSE(KrSceneManager::GetSceneData(SceneType::Main)->IsActive());
    EXPECT_EQ(KrSceneManager::FindSceneObject(SceneType::Main, "Button"), nullptr);
}

// Works on a single SaveSceneLighting component without loading a scene from a bundle. The
// component belongs to its game object, and the fixture only keeps a pointer to it.
class SaveSceneLightingTest : public AssetTestEnvironment {
protected:
    SaveSceneLightingTest() : manager(StartManager()) {
        lighting = &engine::GameObject::Create("Lighting").AddComponent<SaveSceneLighting>();
    }
    ResourceManager& manager;
    SaveSceneLighting* lighting = nullptr;
};

TEST_F(SaveSceneLightingTest, SavingTakesTheFirstColourLightmapAndTheFog) {
    auto second = std::make_shared<engine::Texture>(1, 1, "lightmap-1");
    // The first slot has no colour map, so saving has to skip it and take the texture name from
    // the second, "lightmap-1".
    engine::SceneLighting::Current() = {{0.1f, 0.2f, 0.3f, 1}, {engine::LightmapData{}, engine::LightmapData{second, nullptr}}};
    lighting->SaveLighting();
    EXPECT_EQ(lighting->_lightMapName, "lightmap-1");
    EXPECT_EQ(lighting->_fogColor, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(SaveSceneLightingTest, ApplyingSetsTheFogAndLeavesOneLightmapSlot) {
    lighting->_fogColor = {0.9f, 0.8f, 0.7f, 1};
    auto direction = std::make_shared<engine::Texture>(1, 1, "dir-0");
    // Three slots shrink to one. The first is kept rather than replaced, so its direction map
    // survives.
    engine::SceneLighting::Current().lightmaps = {engine::LightmapData{nullptr, direction}, engine::LightmapData{},
                                                  engine::LightmapData{}};
    engine::LogCapture log;
    lighting->ApplyLightingSetting("assets/resource_editor/scenes//main.movra", "Main");
    EXPECT_EQ(engine::SceneLighting::Current().fogColor, (engine::Color{0.9f, 0.8f, 0.7f, 1}));
    ASSERT_EQ(engine::SceneLighting::Current().lightmaps.size(), 1u);
    EXPECT_EQ(engine::SceneLighting::Current().lightmaps[0].lightmapDir, direction);
    // The lightmap path is built from the scene's asset name: ".movra" is dropped, the rest
    // becomes a folder, and the slot index goes into the file name, giving
    // "main/lightmap-0_comp_light.exr".
    EXPECT_TRUE(log.Contains("_assetName:assets/resource_editor/scenes//main/lightmap-0_comp_light.exr,"));

    engine::SceneLighting::Current().lightmaps.clear();
    engine::SceneLighting::Current().fogColor = {};
    log.Clear();
    // With no lightmap slots the call logs an error and creates none, but the fog is applied all
    // the same.
    lighting->ApplyLightingSetting("assets/resource_editor/scenes//main.movra", "Main");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not found lightmap data"));
    EXPECT_EQ(engine::SceneLighting::Current().fogColor, (engine::Color{0.9f, 0.8f, 0.7f, 1}));
    EXPECT_TRUE(engine::SceneLighting::Current().lightmaps.empty());
}

TEST_F(SaveSceneLightingTest, ASceneDeclaresItsLightingWhenItWakes) {
    // The builder runs when the scene loads. Its settings component then replaces the current fog
    // and makes lightmapCount empty slots, so a count of 3 gives the indexes 0 to 2.
    engine.Scenes().RegisterBuilder("Lit", [](engine::Scene& scene) {
        auto& settings = engine::GameObject::Create("Settings", scene).AddComponent<engine::SceneLightingSettings>();
        settings.fogColor = {1, 0, 0, 1};
        settings.lightmapCount = 3;
    });
    engine.Scenes().LoadScene("Lit", engine::LoadSceneMode::Additive);
    EXPECT_EQ(engine::SceneLighting::Current().fogColor, (engine::Color{1, 0, 0, 1}));
    ASSERT_EQ(engine::SceneLighting::Current().lightmaps.size(), 3u);
    EXPECT_EQ(engine::SceneLighting::Current().lightmaps[2].lightmapColor, nullptr);
}

}  // namespace
