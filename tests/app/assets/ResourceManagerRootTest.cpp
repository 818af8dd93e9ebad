/*
 * Runs the application's root component in an engine on a fake clock and follows the asset manager
 * from the root's first frame to its quit. The fixture registers a scene holding the root, loads
 * it and runs one frame, which is enough for the manager to exist. The test then reads the start
 * order from the log, loads a template from a bundle on disk and quits the root.
 */
#include "support/AppTestEnvironment.h"
#include "support/AssetTestEnvironment.h"
#include "core/DalboVx.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>

#include <memory>

namespace {

// The application root starts the asset manager first, drives it each frame and ends it at
// quit.
class ResourceManagerRootTest : public AppTestEnvironment {
protected:
    ResourceManagerRootTest() {
        KrAssetBundle::AssetBundleLoaderTestAccess::Reset();
    }
    // The root goes while the engine holding its scene object still exists. The loader's static
    // state is cleared here as well as in the constructor, so no test inherits it.
    ~ResourceManagerRootTest() override {
        DalboVx::DestroyInstance();
        KrAssetBundle::AssetBundleLoaderTestAccess::Reset();
        engine_.reset();
    }
    // The builder has to be registered before LoadScene asks for it by name.
    void Start() {
        engine_ = std::make_unique<engine::Engine>(clock);
        engine_->Scenes().RegisterBuilder("Intro", [](engine::Scene& scene) {
            engine::GameObject::Create("DalboVx", scene).AddComponent<DalboVx>();
        });
        engine_->Scenes().LoadScene("Intro");
        Frame();
    }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine_->Frame();
    }

    // Declaration order matters: screenInstalled takes the address of screen, and engine_ runs on
    // clock, so each user is destroyed before what it uses.
    engine::DesktopScreen screen{800, 1280};
    engine::PlatformInstall<&engine::PlatformServices::screen> screenInstalled{&screen};
    engine::FakeClock clock;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(ResourceManagerRootTest, TheRootStartsDrivesAndEndsTheAssetManager) {
    engine::LogCapture log;
    Start();
    ASSERT_TRUE(ResourceManager::HasInstance());
    ASSERT_NE(ResourceManager::GetAssetBundleLoader(), nullptr);
    // Keeps only the start lines; ElementsAre then fails on a wrong order and on an extra or
    // repeated line.
    std::vector<std::string> order;
    for (const std::string& line : log.Texts())
        if (line == "_assetBundleLoader Initialize!!!" || line.starts_with("DalboVx Initialize")) order.push_back(line);
    EXPECT_THAT(order, ::testing::ElementsAre("_assetBundleLoader Initialize!!!", "DalboVx Initialize: SaveManager!!!",
                                              "DalboVx Initialize: FirebaseManager!!!",
                                              "DalboVx Initialize: CharacterManager!!!",
                                              "DalboVx Initialize: BigFileTransfer!!!"));

    const std::string asset = ResourceManager::GetAssetName("Contents/Dalbo/Dalbo_0001", KrResourceType::Template, false);
    {
        engine::BundleWriter writer;
        std::string error;
        const std::string json = R"({"name": "Dalbo"})";
        ASSERT_TRUE(writer.Add(asset, std::vector<std::uint8_t>(json.begin(), json.end()), error)) << error;
        const std::filesystem::path file = dataDirectory.Path() / "AssetBundle" / "Android" / (asset + ".movra3d");
        // The asset name contains folders, so they must exist before the bundle is written.
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(writer.Write(file, error)) << error;
    }
    engine::GameObject* loaded = nullptr;
    ResourceManager::Instance().LoadResourceAsync<engine::GameObject>(
        KrResourceType::Template, "Contents/Dalbo/Dalbo_0001", [&](engine::GameObject* object) { loaded = object; },
        {.keepAcrossScenes = true});
    // At most 30 frames, half a second on the clock, so a load that never answers fails the
    // assertion below instead of hanging.
    for (int i = 0; i < 30 && !loaded; ++i) Frame();
    ASSERT_NE(loaded, nullptr);
    Frame();
    EXPECT_TRUE(ResourceManager::Instance().ActiveList().empty());  // released by the root's pass

    DalboVx::Instance().OnApplicationQuit();
    EXPECT_FALSE(ResourceManager::HasInstance());
    EXPECT_EQ(ResourceManager::GetAssetBundleLoader(), nullptr);
}

}  // namespace
