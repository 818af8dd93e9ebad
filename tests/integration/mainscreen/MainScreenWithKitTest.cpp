// The main screen in the running engine with the sample content kit's catalogue served on
// loopback: the lists, the download queue, the call and song flow, the call-end hold and call
// requests, driven by taps on named objects and stepped frames.
#include "KitCatalogueFixture.h"

#include "call/Main.h"
#include "call/MainScene.h"
#include "catalog/Character.h"
#include "core/Constants.h"
#include "core/DalboVx.h"
#include "ui/BaseUI.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/camera/SyntheticCameraService.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiQueries.h"

#include <cstdlib>

namespace {

class MainScreenTest : public KitCatalogueTest {
protected:
    static void SetUpTestSuite() {
        treeFolder = new TempDirectory();
        contentkit::KitOptions options;
        options.seed = 12;
        options.calls = 3;
        options.songs = 1;
        options.voice = contentkit::VoiceSource::Melody;
        options.threads = 2;
        contentkit::KitSummary summary;
        treeMade = contentkit::GenerateTree(Tree(), options, summary, treeError);
    }

    MainScreenTest() {
        engine::SetBuiltinResourcesFolder(std::string(std::getenv("DALBO_SOURCE_DIR")) + "/resources");
        engine::Platform().cameras = &cameras;
        engine::Platform().screen = &screen;
        SaveManager::Instance().SetShowTutorial(true);
    }
    ~MainScreenTest() override {
        engine::Platform().cameras = nullptr;
        engine::Platform().screen = nullptr;
    }

    // The catalogue as the boot leaves it, then the scene "Main".
    void OpenMainScreen() {
        // The root starts the services first, as at start-up (it empties the catalogue).
        engine::GameObject::Create("DalboVx").AddComponent<DalboVx>();
        FetchCatalogue();
        InstallResources();
        RegisterMainScene(engine.Scenes());
        engine.Scenes().LoadScene(kMainSceneName, engine::LoadSceneMode::Additive);
        Steps(3);
        main = engine::FindObjectOfType<Main>();
        ASSERT_NE(main, nullptr);
    }
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* found = engine::GameObject::Find(path);
        if (!found) throw std::runtime_error("no active object " + path);
        return *found;
    }
    bool Shown(const std::string& path) { return engine::GameObject::Find(path) != nullptr; }
    void Tap(const std::string& path) {
        engine::Tap(engine.GetInputFeed(), Object(path));
        Steps(2);
    }
    // The item of a content on the list: "<id>/Item".
    std::string ItemOf(const Character& content) { return content.Id() + "/Item"; }
    std::vector<Character*> Calls() {
        std::vector<Character*> calls;
        const std::vector<Category*> categories = Manager().GetCategory(VxNetwork::CategoryType::CALL).value();
        for (Category* category : categories)
            for (Character* content : *Manager().GetCharacters(category)) calls.push_back(content);
        return calls;
    }
    void DownloadByTap(Character& content) {
        Tap(ItemOf(content));
        ASSERT_TRUE(StepUntil([&] { return content.IsAlreadyDownloaded() && !main->Downloads().IsDownloading(); }));
        Steps(70);  // past the tap debounce
    }

    engine::SyntheticCameraService cameras{90};
    engine::DesktopScreen screen;
    engine::LogCapture log;
    Main* main = nullptr;
};

TEST_F(MainScreenTest, TheListsShowEveryCategoryAndContentWithItsState) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    EXPECT_TRUE(Shown("PhoneList")) << "the calls tab is selected";
    EXPECT_TRUE(Shown("MiddleBtnEffect"));
    EXPECT_FALSE(Shown("SongList"));
    for (Character* call : Calls()) {
        EXPECT_TRUE(Shown(ItemOf(*call) + "/DownIcon")) << call->Id();
        EXPECT_FALSE(Shown(ItemOf(*call) + "/PlayIcon")) << call->Id();
    }
    Tap("RightBtn");
    EXPECT_TRUE(Shown("SongList"));
    EXPECT_TRUE(Shown("RightBtnEffect"));
    EXPECT_FALSE(Shown("PhoneList"));
}

TEST_F(MainScreenTest, ATappedItemDownloadsWithProgressAndTurnsReady) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    contentserver::FaultSwitches faults;
    faults.trickle.push_back({"/files/packages/*", 400000});
    server->SetFaults(faults);
    Character& call = *Calls().front();
    Tap(ItemOf(call));
    ASSERT_TRUE(StepUntil([&] { return main->Downloads().IsDownloading(); }));
    EXPECT_TRUE(Shown(ItemOf(call) + "/CancelIcon"));
    EXPECT_TRUE(Shown(ItemOf(call) + "/Progress"));
    EXPECT_TRUE(log.Contains(Constants::_startDownload));
    float seen = 0;
    ASSERT_TRUE(StepUntil([&] {
        if (engine::GameObject* bar = engine::GameObject::Find(ItemOf(call) + "/Progress/Bar"))
            seen = std::max(seen, bar->GetTransform().LocalScale().x);
        return call.IsAlreadyDownloaded() && !main->Downloads().IsDownloading();
    }));
    EXPECT_GT(seen, 0.0f) << "the bar moved";
    Step();
    EXPECT_TRUE(Shown(ItemOf(call) + "/PlayIcon"));
    EXPECT_FALSE(Shown(ItemOf(call) + "/Progress"));
}
}  // namespace
