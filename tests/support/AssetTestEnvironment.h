#pragma once
// The world of one asset test: an empty data directory, an engine on a fake clock, the bundle
// cache's class-level tables, scene slots and lighting cleared before and after, and helpers
// that write real bundle files into the asset-bundle folder with the engine's bundle writer.
#include "support/TestDataDirectory.h"
#include "assets/AssetBundleLoader.h"
#include "assets/KrSceneManager.h"
#include "assets/LoadedAssetBundle.h"
#include "assets/LoadingAssetBundle.h"
#include "assets/ResourceManager.h"
#include "assets/TickClock.h"

#include "engine/assets/BundleWriter.h"
#include "engine/assets/ResourcesFolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLighting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace KrAssetBundle {
// Reaches the cache's class-level tables.
struct AssetBundleLoaderTestAccess {
    static void Reset() {
        AssetBundleLoader::_loadingAssetBundles.clear();
        AssetBundleLoader::_loadedAssetBundle.clear();
        AssetBundleLoader::_ingOperation.clear();
        AssetBundleLoader::_pathMapping.clear();
        AssetBundleLoader::_dependencyKey.clear();
        AssetBundleLoader::_dependencyPath.clear();
        AssetBundleLoader::_assetBundleManifest.reset();
        AssetBundleLoader::_asyncBasePath.clear();
        AssetBundleLoader::_syncBasePath.clear();
        AssetBundleLoader::_pathKey = 0;
        AssetBundleLoader::_curLoadingTime = 0;
        AssetBundleLoader::_loadingPassCount = 0;
    }
    static const std::map<int, std::shared_ptr<LoadingAssetBundle>>& Loading() {
        return AssetBundleLoader::_loadingAssetBundles;
    }
    static std::size_t OperationCount() { return AssetBundleLoader::_ingOperation.size(); }
    static std::map<int, std::vector<int>>& DependencyKeys() { return AssetBundleLoader::_dependencyKey; }
    static std::map<int, std::vector<std::string>>& DependencyPaths() { return AssetBundleLoader::_dependencyPath; }
    static const std::map<std::string, int>& PathMapping() { return AssetBundleLoader::_pathMapping; }
    static std::int64_t CurLoadingTime() { return AssetBundleLoader::_curLoadingTime; }
};
}  // namespace KrAssetBundle

// Runs a step of the test in each frame's update (the application root does it in the app).
class FrameDriver : public engine::Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class AssetTestEnvironment : public ::testing::Test {
protected:
    using Bytes = std::vector<std::uint8_t>;
    using Access = KrAssetBundle::AssetBundleLoaderTestAccess;

    AssetTestEnvironment() { ResetWorld(); }
    ~AssetTestEnvironment() override {
        ResetWorld();
        // Loads from the folder of a finished test fail rather than find stale files.
        if (resourcesFolderSet_) engine::SetBuiltinResourcesFolder(dataDirectory.Path() / "no-resources");
    }

    void Step(double seconds = 1.0 / 60) {
        clock.Advance(seconds);
        engine.Frame();
    }
    // Steps frames until `done` holds (at most `maxFrames`); answers whether it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 30) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        return done();
    }

    // The asset manager, started as the application root starts it, and driven each frame.
    ResourceManager& StartManager() {
        ResourceManager& manager = ResourceManager::Instance();
        manager.Initialize();
        engine::GameObject& driver = engine::GameObject::Create("Driver");
        driver.AddComponent<FrameDriver>().onUpdate = [] {
            ResourceManager::Instance().OnUpdate(engine::Time::DeltaTime());
        };
        return manager;
    }

    // Makes `folder` the built-in resources folder for this test.
    void SetResourcesFolder(const std::filesystem::path& folder) {
        engine::SetBuiltinResourcesFolder(folder);
        resourcesFolderSet_ = true;
    }

    std::filesystem::path BundleFolder() const { return dataDirectory.Path() / "AssetBundle" / "Android"; }

    // Writes the bundle file `bundleName` (a path below the asset-bundle folder) holding the
    // assets.
    void WriteBundle(const std::string& bundleName, const std::vector<std::pair<std::string, Bytes>>& assets) {
        engine::BundleWriter writer;
        std::string error;
        for (const auto& [name, bytes] : assets) ASSERT_TRUE(writer.Add(name, bytes, error)) << error;
        const std::filesystem::path file = BundleFolder() / std::filesystem::path(bundleName);
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(writer.Write(file, error)) << error;
    }
    // Writes the platform manifest bundle ("Android") with this dependency table.
    void WriteManifest(const std::map<std::string, std::vector<std::string>>& dependencies) {
        engine::BundleWriter writer;
        std::string error;
        ASSERT_TRUE(writer.SetManifest(dependencies, error)) << error;
        std::filesystem::create_directories(BundleFolder());
        ASSERT_TRUE(writer.Write(BundleFolder() / "Android", error)) << error;
    }

    static Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }
    // A 1 × 1 green PNG.
    static Bytes Png() {
        return {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
                0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
                0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
                0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    }
    // An object template: a root with one child "Head".
    static Bytes Template(const std::string& rootName) {
        return Text(R"({"name": ")" + rootName + R"(", "children": [{"name": "Head"}]})");
    }

    TestDataDirectory dataDirectory;
    engine::FakeClock clock;
    engine::Engine engine{clock};

private:
    bool resourcesFolderSet_ = false;

    static void ResetWorld() {
        Access::Reset();
        for (SceneType type : {SceneType::None, SceneType::Intro, SceneType::Main}) KrSceneManager::RemoveScene(type);
        engine::SceneLighting::Current() = {};
        KrAssetBundle::TickClock::SetClockForTesting({});
    }
};
