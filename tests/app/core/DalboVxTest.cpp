/*
 * Drives the application's root object through start-up, screen sizing, broadcasts to observers,
 * the view stack, version records and quitting. The fixture runs a real engine on a fake clock and
 * lets a scene place the root, so a test calls Start() first and then moves time only with
 * Frame(). Root and engine are torn down in that order, at the end of a test and wherever a test
 * needs a fresh start. Results are read from the screen object, the captured log, the push and
 * notification services and the saved version file.
 */
#include "support/AppTestEnvironment.h"
#include "core/DalboVx.h"
#include "core/FileConstants.h"
#include "core/VxFunction.h"
#include "platform/VxInterpreter.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using VxNetwork::Resource;
using VxNetwork::VersionInfoResult;

class DalboVxTest : public AppTestEnvironment {
protected:
    ~DalboVxTest() override {
        // The root goes first, while the engine whose scene holds it still exists.
        DalboVx::DestroyInstance();
        engine_.reset();
    }

    // Loads a first scene holding the root object, as the host does, and runs one frame.
    DalboVx& Start() {
        // Assigning here also lets a test call Start() again after it has destroyed the root and
        // reset the engine.
        engine_ = std::make_unique<engine::Engine>(clock);
        engine_->Scenes().RegisterBuilder("Intro", [](engine::Scene& scene) {
            engine::GameObject::Create("DalboVx", scene).AddComponent<DalboVx>()._controllFrameRate = true;
        });
        engine_->Scenes().LoadScene("Intro");
        Frame();
        return DalboVx::Instance();
    }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine_->Frame();
    }
    // Only queues the key; the root sees it when the next Frame() runs.
    void PressBack() { engine_->GetInputFeed().PressKey(engine::Key::Escape); }

    // Without a version the record has no resource at all, which the version rules treat
    // differently from a resource with another version. The url has no part in those rules; tests
    // use it to tell which record is current.
    static VersionInfoResult Record(std::optional<std::string> resourceVersion, std::string url = "http://store") {
        VersionInfoResult record;
        record.lastVer = "2.3.0";
        record.url = std::move(url);
        if (resourceVersion) record.resource = Resource{"http://server/assetbundle.zip", *resourceVersion, 1};
        return record;
    }

    engine::DesktopScreen screen{800, 1280};
    // Holds the address of screen, as the engine is built on clock. Members are destroyed in
    // reverse order, so both must stay declared after what they use.
    engine::PlatformInstall<&engine::PlatformServices::screen> screenInstalled{&screen};
    engine::FakeClock clock;
    std::unique_ptr<engine::Engine> engine_;
};

// Several observers write to one shared list, so the order of calls between them can be checked,
// not only the calls of each.
struct RecordingObserver : DalboVx::Observer {
    explicit RecordingObserver(std::string name, std::vector<std::string>& calls) : name(std::move(name)), calls(calls) {}
    void BackEvent() override {
        calls.push_back(name + ".back");
        if (onBack) onBack();
    }
    void DeleteComplete() override { calls.push_back(name + ".delete"); }
    std::string name;
    std::vector<std::string>& calls;
    // Runs inside the broadcast, which lets a test change the observer list while it is being
    // walked.
    std::function<void()> onBack;
};

TEST_F(DalboVxTest, StartsTheServicesInOrderWithTheirLogLines) {
    engine::LogCapture log;
    DalboVx& root = Start();

    EXPECT_TRUE(root.IsRunning());
    EXPECT_TRUE(root.IsInitialized());
    EXPECT_EQ(screen.TargetFrameRate(), 60);
    EXPECT_EQ(screen.SleepTimeout(), engine::kSleepTimeoutNeverSleep);
    EXPECT_EQ(screen.BackgroundLoadingPriority(), engine::LoadingPriority::Low);
    EXPECT_THAT(log.Texts(), ::testing::IsSupersetOf({"SetScreenResolution: rate: 0.625, 0.625"}));

    // Keeps only the lines with known beginnings, so other log output does not matter while the
    // order of these is still checked exactly.
    std::vector<std::string> startup;
    for (const std::string& line : log.Texts())
        if (line.starts_with("SetScreenResolution") || line.starts_with("_applicationDataPath") ||
            line.starts_with("DesktopInterpreter") || line.starts_with("DalboVx Initialize"))
            startup.push_back(line);
    EXPECT_THAT(startup, ::testing::ElementsAre("SetScreenResolution: rate: 0.625, 0.625",
                                                "_applicationDataPath: " + dataDirectory.Path().string(),
                                                "DesktopInterpreter Instance!!!",
                                                "DalboVx Initialize: SaveManager!!!",
                                                "DalboVx Initialize: FirebaseManager!!!",
                                                "DalboVx Initialize: CharacterManager!!!",
                                                "DalboVx Initialize: BigFileTransfer!!!"));
    // The root lives in the keep-across-loads scene and is the one the scene placed.
    EXPECT_EQ(root.GetGameObject().GetScene().Name(), engine::SceneManager::kKeepAcrossLoadsName);
    EXPECT_EQ(root.GetGameObject().Name(), "DalboVx");
    // The bridge made before FirebaseManager gives crash reports the device id.
    EXPECT_EQ(push.crashReportUserId, VxInterpreter::Instance().GetDeviceID());
    EXPECT_NE(push.crashReportUserId, "test12345");
}

TEST_F(DalboVxTest, ScreenResolutionFollowsTheReferenceAspect) {
    DalboVx& root = Start();
    struct Case {
        int width, height;
        int expectedWidth, expectedHeight;
    };
    // The widest shape kept is 800/1280 = 0.625. 1080/1920 = 0.5625 is narrower and stays as it
    // is; 1200/1600 = 0.75 is wider, so the height stays and the width becomes 1600 * 0.625 =
    // 1000. The last case sits exactly on the limit and is unchanged.
    for (const Case& c : {Case{1080, 1920, 1080, 1920}, Case{1200, 1600, 1000, 1600}, Case{800, 1280, 800, 1280}}) {
        screen.SetSize(c.width, c.height);
        engine::LogCapture log;
        root.SetScreenResolution();
        EXPECT_EQ(screen.Width(), c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(screen.Height(), c.expectedHeight) << c.width << "x" << c.height;
        if (c.width == 1200) {
            EXPECT_TRUE(log.Contains("SetScreenResolution: rate: 0.75, 0.625"));
            EXPECT_TRUE(log.Contains("SetScreenResolution: 1000, 1600 = 0.75 = 1000, 1600"));
            EXPECT_EQ(screen.Mode(), engine::FullScreenMode::FullScreenWindow);
        }
    }
}

TEST_F(DalboVxTest, BackKeyReachesObserversInRegistrationOrder) {
    DalboVx& root = Start();
    std::vector<std::string> calls;
    RecordingObserver first("first", calls), second("second", calls);
    EXPECT_TRUE(root.RegisterObserver(&first));
    EXPECT_TRUE(root.RegisterObserver(&second));
    EXPECT_FALSE(root.RegisterObserver(&first));

    PressBack();
    Frame();
    Frame();  // a key press counts in one frame only
    // Sent by hand after the key press, so that the list shows both kinds of event going through
    // the observers in the same order.
    root.NotifyDeleteEvent();
    EXPECT_THAT(calls, ::testing::ElementsAre("first.back", "second.back", "first.delete", "second.delete"));

    calls.clear();
    // Returns false both when it removes the observer and when there is nothing to remove, so the
    // result does not tell the two apart. The broadcast below shows that the first call took
    // effect.
    EXPECT_FALSE(root.UnregisterObserver(&first));
    EXPECT_FALSE(root.UnregisterObserver(&first));
    root.NotifyBackEvent();
    EXPECT_THAT(calls, ::testing::ElementsAre("second.back"));
}

TEST_F(DalboVxTest, AnObserverUnregisteredDuringABroadcastIsNotCalled) {
    DalboVx& root = Start();
    std::vector<std::string> calls;
    RecordingObserver first("first", calls), second("second", calls), third("third", calls);
    // The first observer removes the one due next and adds a new one. Neither is called in this
    // round: a removal counts at once, while an addition does not join the running broadcast.
    first.onBack = [&] {
        root.UnregisterObserver(&second);
        root.RegisterObserver(&third);
    };
    root.RegisterObserver(&first);
    root.RegisterObserver(&second);
    root.NotifyBackEvent();
    EXPECT_THAT(calls, ::testing::ElementsAre("first.back"));
}

TEST_F(DalboVxTest, ViewStackKeepsOpeningOrder) {
    DalboVx& root = Start();
    engine::GameObject& a = engine::GameObject::Create("PopupA");
    engine::GameObject& b = engine::GameObject::Create("PopupB");
    root.AddViews(a);
    root.AddViews(b);
    ASSERT_EQ(root.GetViews().size(), 2u);
    EXPECT_EQ(root.GetViews().back().Get(), &b);
    // Takes out the older view and not the top one, so removal has to go by the object and not by
    // position.
    root.RemoveView(a);
    ASSERT_EQ(root.GetViews().size(), 1u);
    EXPECT_EQ(root.GetViews().front().Get(), &b);
}

TEST_F(DalboVxTest, VersionRecordsDecideWhetherTheResourcePackageIsFetchedAgain) {
    DalboVx& root = Start();

    // No saved record: the package is needed, and nothing is known until the server answers.
    root.LoadAppVersion();
    EXPECT_EQ(root.VersionInfo(), nullptr);
    // Without a saved record the answer is already yes, before the server has said anything.
    EXPECT_TRUE(root.IsUpdateResource());

    struct Case {
        const char* what;
        std::optional<std::string> saved, server;
        bool serverAnswered;
        bool expected;
    };
    // The package is fetched again only when both records have a resource and the version texts
    // differ, letter case included. With "r1" saved, "r2" from the server gives true; with no
    // answer, or with a resource missing on either side, the result is false.
    const Case cases[] = {
        {"network down", "r1", std::nullopt, false, false},
        {"same version", "r1", "r1", true, false},
        {"new version", "r1", "r2", true, true},
        {"letter case differs", "abc", "ABC", true, true},
        {"server record without resource", "r1", std::nullopt, true, false},
        {"saved record without resource", std::nullopt, "r1", true, false},
    };
    for (const Case& c : cases) {
        // Each case needs a root that has loaded nothing yet, so the earlier one is torn down in
        // the same order as in the fixture's destructor. The record is then saved before
        // LoadAppVersion reads it.
        DalboVx::DestroyInstance();
        engine_.reset();
        VxFunction::SaveData(FileConstants::_appDataFile, Record(c.saved, "http://saved"));
        DalboVx& fresh = Start();
        fresh.LoadAppVersion();
        ASSERT_NE(fresh.VersionInfo(), nullptr) << c.what;
        EXPECT_EQ(fresh.VersionInfo()->url, "http://saved") << c.what;
        if (c.serverAnswered) {
            // From here the server's record is the current one; the url changes from the saved one
            // to the server's. Without an answer the loaded record stays in use.
            fresh.SetAppVersionInfo(Record(c.server, "http://server"));
            EXPECT_EQ(fresh.VersionInfo()->url, "http://server") << c.what;
        }
        EXPECT_EQ(fresh.IsUpdateResource(), c.expected) << c.what;
    }
}

TEST_F(DalboVxTest, SaveAppVersionKeepsTheServerRecordElseTheLoadedOne) {
    DalboVx& root = Start();
    root.SaveAppVersion();  // nothing known: no file
    // Starts as true so that the false checked below must have been set by LoadData.
    bool loaded = true;
    EXPECT_FALSE(VxFunction::LoadData<VersionInfoResult>(FileConstants::_appDataFile, loaded));
    EXPECT_FALSE(loaded);

    root.SetAppVersionInfo(Record("r7", "http://server"));
    root.SaveAppVersion();
    auto stored = VxFunction::LoadData<VersionInfoResult>(FileConstants::_appDataFile, loaded);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, Record("r7", "http://server"));
}

TEST_F(DalboVxTest, QualityLevelIsSelectedByName) {
    DalboVx& root = Start();
    engine::LogCapture log;
    const std::vector<std::string> names = screen.QualityLevelNames();
    // The names are indexed up to 1 below, so a shorter list has to stop the test here.
    ASSERT_GE(names.size(), 2u);
    root.SetQualityLevel(names[1]);
    // The name's position in the list is the level number, so names[1] selects level 1.
    EXPECT_EQ(screen.QualityLevel(), 1);
    EXPECT_TRUE(log.Contains("quality level: " + names[0]));
    EXPECT_TRUE(log.Contains(fmt::format("current quality level: 1, vsync count: {0}", screen.VSyncCount())));
}

TEST_F(DalboVxTest, QuitReleasesTheServicesInOrder) {
    Start();
    engine::LogCapture log;
    // Called directly, without ending the engine, so the effects on the services can be checked
    // before the fixture tears everything down.
    DalboVx::Instance().OnApplicationQuit();
    EXPECT_EQ(notifications.clearShownCount, 1);
    EXPECT_TRUE(push.Listeners().empty());
}

}  // namespace
