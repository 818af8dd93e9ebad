#pragma once
// The boot against the sample content kit's tree, served by the content server on a free
// loopback port: the tree (three calls, one song, melody voices) is generated once per run of
// the test program. Each test boots the first scene as the host does (the application root and
// the boot's screen) on a stepped clock, on a data directory of its own, and can boot again
// on the same directory (a later start), stop the server, switch its faults or serve a changed
// copy of the tree.
#include "support/AppTestEnvironment.h"
#include "support/ServedKitTree.h"
#include "support/SourceResources.h"
#include "support/StepInRealTime.h"
#include "boot/IntroManager.h"
#include "boot/IntroScene.h"
#include "core/AppSettings.h"
#include "core/Constants.h"
#include "core/DalboVx.h"
#include "core/FileConstants.h"
#include "network/WebConstants.h"
#include "network/WebManager.h"
#include "platform/DesktopPermission.h"
#include "platform/PermissionCheck.h"
#include "core/VxFunction.h"
#include "support/TempDirectory.h"
#include "ui/PopupCommon.h"
#include "ui/PopupMainCommon.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/camera/SyntheticCameraService.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/platform/FakeUrlOpener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BootTest : public AppTestEnvironment {
protected:
    static void SetUpTestSuite() { kitTree.Make(13, 3, 1); }
    static void TearDownTestSuite() { kitTree.Remove(); }
    static std::filesystem::path Tree() { return kitTree.Root(); }

    BootTest() {
        engine::SetBuiltinResourcesFolder(SourceResourcesFolder());
        ApplicationConstants::SetDeviceIdSource([] { return std::string("boot-device"); });
        PermissionCheck::SetBackendFactory([] { return std::make_unique<DesktopPermission>(std::vector<std::string>{}); });
        VxNetwork::WebConstants::SetRequestTimeoutForTesting(2);
    }
    ~BootTest() override {
        Quit();
        server.Stop();
        PermissionCheck::SetBackendFactory({});
        VxNetwork::WebConstants::SetRequestTimeoutForTesting(0);
    }
    void SetUp() override {
        ASSERT_TRUE(kitTree.Made());
        Serve(Tree());
    }

    // Serves `root` (instead of what was served before) at the same address.
    void Serve(const std::filesystem::path& root) { server.Serve(root, {{AppSettings::kLogoSeconds, "1"}}); }
    // The same address answers nothing until Serve is called again.
    void StopServer() { server.Stop(); }

    // A copy of the tree whose version answer says `lastVer` and `force`.
    std::filesystem::path TreeWithVersion(const std::string& lastVer, const std::string& force) {
        const std::filesystem::path copy = scratch.Path() / ("tree-" + lastVer + force);
        std::filesystem::copy(Tree(), copy, std::filesystem::copy_options::recursive);
        const std::filesystem::path answer = copy / "api/version.json";
        std::ifstream in(answer);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        ReplaceValue(text, "lastVer", lastVer);
        ReplaceValue(text, "force", force);
        std::ofstream(answer, std::ios::trunc) << text;
        return copy;
    }

    // Starts the application as the host does and runs its first frame.
    void Boot() {
        Quit();
        engine_ = std::make_unique<engine::Engine>(clock);
        engine_->Scenes().RegisterBuilder("Intro", [](engine::Scene& scene) {
            engine::GameObject::Create("DalboVx", scene).AddComponent<DalboVx>();
            BuildIntroScreen();
        });
        engine_->Scenes().RegisterBuilder(IntroManager::kMainSceneName,
                                          [this](engine::Scene&) { ++mainScenesBuilt; });
        engine_->Scenes().LoadScene("Intro");
        Step();
    }
    // Shuts the application down in order, as the host does when it quits.
    void Quit() {
        if (!engine_) return;
        if (DalboVx* root = DalboVx::FindInstance()) root->OnApplicationQuit();
        DalboVx::DestroyInstance();
        PermissionCheck::DestroyInstance();
        engine_.reset();
    }

    void Step() {
        clock.Advance(1.0 / 60);
        engine_->Frame();
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // Steps frames until `done` holds (requests and the unzip worker run in real time).
    bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
        return StepUntilInRealTime([this] { Step(); }, done, limit);
    }

    IntroManager* Intro() const { return engine::FindObjectOfType<IntroManager>(); }
    IntroStep StepNow() const {
        const IntroManager* intro = Intro();
        return intro ? intro->CurrentStep() : IntroStep::None;
    }
    bool MainLoaded() const { return mainScenesBuilt > 0; }
    // The popups open on the screen now (each kind), once their opening has run.
    static PopupCommon* MessagePopup() { return engine::FindObjectOfType<PopupCommon>(); }
    static PopupMainCommon* MainPopup() { return engine::FindObjectOfType<PopupMainCommon>(); }

    // Taps the object at `path` below the boot's canvas (or any active object by its path) and
    // lets the tap and what it starts run.
    void Tap(const std::string& path) {
        engine::GameObject* object = engine::GameObject::Find(path);
        ASSERT_NE(object, nullptr) << path;
        engine::Tap(engine_->GetInputFeed(), *object);
        Steps(3);
    }
    // Waits for a popup's opening, taps its button and lets it close.
    template <class Popup>
    void Answer(Popup* popup, const char* button) {
        ASSERT_NE(popup, nullptr);
        Steps(40);
        engine::GameObject* target = popup->GetGameObject().FindDescendant(button);
        ASSERT_NE(target, nullptr) << button;
        engine::Tap(engine_->GetInputFeed(), *target);
        Steps(60);
    }
    // Waits for the terms panel and checks both boxes, as a parent would.
    void Agree() {
        ASSERT_TRUE(StepUntil([] { return engine::GameObject::Find("IntroCanvas/Agreement") != nullptr; }));
        Steps(2);
        Tap("IntroCanvas/Agreement/Terms/Check/TermsOff");
        Tap("IntroCanvas/Agreement/Privacy/Check/PrivacyOff");
    }

    // The steps in the order they were entered, from the log.
    std::vector<std::string> StepsLogged() const {
        std::vector<std::string> steps;
        const std::string prefix = "change step: ";
        for (const engine::LogLine& line : log.Lines())
            if (line.text.starts_with(prefix)) steps.push_back(line.text.substr(prefix.size()));
        return steps;
    }
    bool Logged(const std::string& text) const {
        for (const engine::LogLine& line : log.Lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path DataPath(const std::string& relative) const { return dataDirectory.Path() / relative; }
    // The resource version of the saved record, "" without one.
    std::string SavedResourceVersion() {
        bool loaded = false;
        const auto record = VxFunction::LoadData<VxNetwork::VersionInfoResult>(FileConstants::_appDataFile, loaded);
        return record && record->resource ? record->resource->version : "";
    }
    // The version the tree's answer gives its resource package.
    static std::string ServedResourceVersion();

    static inline SuiteKitTree kitTree;

    engine::LogCapture log;
    engine::DesktopScreen screen{800, 1280};
    engine::PlatformInstall<&engine::PlatformServices::screen> screenInstalled{&screen};
    engine::FakeUrlOpener urlOpener;
    engine::PlatformInstall<&engine::PlatformServices::urlOpener> urlOpenerInstalled{&urlOpener};
    engine::SyntheticCameraService cameras;
    engine::PlatformInstall<&engine::PlatformServices::cameras> camerasInstalled{&cameras};
    engine::FakeClock clock;
    std::unique_ptr<engine::Engine> engine_;
    KitTreeServer server;
    int mainScenesBuilt = 0;
    TempDirectory scratch;

private:
    static void ReplaceValue(std::string& json, const std::string& key, const std::string& value);
};
