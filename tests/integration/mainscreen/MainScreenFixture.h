#pragma once
// The main screen in the running engine with the sample content kit's catalogue (nine calls,
// one song) served on loopback: the root and the catalogue as the boot leaves them, then the
// scene "Main", driven by taps on named objects and stepped frames.
#include "support/KitCatalogueFixture.h"

#include "call/Main.h"
#include "call/OrbiPlayerManager.h"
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
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"

#include <cstdlib>
#include <fstream>
#include <functional>


class MainScreenTest : public KitCatalogueTest {
protected:
    static void SetUpTestSuite() { kitTree.Make(12, 9, 1); }

    MainScreenTest() {
        engine::SetBuiltinResourcesFolder(std::string(std::getenv("DALBO_SOURCE_DIR")) + "/resources");
        SaveManager::Instance().SetShowTutorial(true);
    }
    ~MainScreenTest() override {
        // The song player's entry outlives scenes; the next test's scenes get a new player.
        OrbiPlayerManager::DestroyInstance();
    }

    // The catalogue as the boot leaves it, then the scene "Main"; `boot` sets up the root as
    // the boot would (the server's version answer, say).
    void OpenMainScreen(const std::function<void(DalboVx&)>& boot = nullptr) {
        // The root starts the services first, as at start-up (it empties the catalogue).
        DalboVx& root = engine::GameObject::Create("DalboVx").AddComponent<DalboVx>();
        if (boot) boot(root);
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
    bool AudioPlaying(const std::string& path) {
        engine::GameObject* object = engine::GameObject::Find(path);
        engine::AudioSource* source = object ? object->GetComponent<engine::AudioSource>() : nullptr;
        return source && source->IsPlaying();
    }
    void Tap(const std::string& path) {
        engine::Tap(engine.GetInputFeed(), Object(path));
        Steps(2);
    }
    // The item of a content on the list: "<id>/Item".
    std::string ItemOf(const Character& content) { return content.Id() + "/Item"; }
    // The calls of the first page, the one shown.
    std::vector<Character*> FirstPage() {
        return *Manager().GetCharacters(Manager().GetCategory(VxNetwork::CategoryType::CALL).value().front());
    }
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

    Character* FindCall(const std::string& id) {
        for (Character* call : Calls())
            if (call->Id() == id) return call;
        return nullptr;
    }
    // A downloaded call with at least one other downloaded call in its category.
    Character& DownloadTwoCallsOfOneCategory() {
        const std::vector<Character*> contents = FirstPage();
        DownloadByTap(*contents[0]);
        DownloadByTap(*contents[1]);
        return *contents[0];
    }
    // A whole call stepped frame by frame takes minutes of wall time under the sanitizers; the
    // limit only turns a hang into a failure.
    static constexpr std::chrono::seconds kWholeCall{300};
    // Steps until the call that rings has connected: the bundle loads and the 2 s ring runs
    // frame by frame, which under the sanitizers on a loaded machine took more than 30 s.
    void Connect() {
        ASSERT_TRUE(StepUntil([&] { return Shown("CallEndBtn"); }, kWholeCall)) << "the call connected";
    }
    void StepSeconds(double seconds) { Steps(static_cast<int>(seconds * 60)); }
    // What the list screen shows once no content plays, whatever ended it.
    void ExpectListRestored() {
        EXPECT_FALSE(main->IsPlaying());
        EXPECT_TRUE(Shown("Background"));
        EXPECT_TRUE(Shown("PhoneList"));
        for (const char* hidden : {"CallAnimation", "TopNotch", "SmallWebcamPanel", "WebcamPanel", "CallEndBtn", "VideoComponent"})
            EXPECT_FALSE(Shown(hidden)) << hidden;
    }

    engine::SyntheticCameraService cameras{90};
    engine::PlatformInstall<&engine::PlatformServices::cameras> camerasInstalled{&cameras};
    engine::DesktopScreen screen;
    engine::PlatformInstall<&engine::PlatformServices::screen> screenInstalled{&screen};
    engine::LogCapture log;
    Main* main = nullptr;
};
