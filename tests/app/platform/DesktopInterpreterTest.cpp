/*
 * Checks the desktop bridge from creation to use: its single instance, device id, locale, launch
 * context, toasts and spinner, free storage and opened addresses. The fixture's Bridge() fetches
 * that instance and hands it a machine id file in a test directory and a fixed set of environment
 * variables, so ids and locales do not depend on the real machine. Host services are put in place
 * by PlatformInstall objects held for a scope. Results are read from return values, a recording
 * overlay, a listener or captured log lines. Settings are shared by the whole process, so the
 * fixture puts the defaults back after each test.
 */
#include "support/TestDataDirectory.h"
#include "core/AppSettings.h"
#include "core/ApplicationConstants.h"
#include "platform/DesktopInterpreter.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Environment.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StatusOverlay.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kMachineId = "4f0c7a1e9b2d4c6e8a0b1c2d3e4f5a6b";

class RecordingOverlay final : public engine::StatusOverlay {
public:
    // Keeps the first three characters of the number, so 3.5 seconds, printed by to_string as
    // "3.500000", is recorded as "3.5". That is enough for lengths below ten seconds.
    void ShowToast(const std::string& text, double seconds) override {
        shown.push_back("toast " + text + " " + std::to_string(seconds).substr(0, 3));
    }
    // A dismissal is recorded without its message, so the expected entry is the same whatever text
    // came with it.
    void SetSpinner(bool shown_, const std::string& message) override {
        shown.push_back(shown_ ? "spinner " + message : "spinner dismissed");
    }
    std::vector<std::string> shown;
};

class DesktopInterpreterTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the directory and the path already exist
    // when the file is written. The trailing newline must not matter to the bridge.
    DesktopInterpreterTest() { std::ofstream(machineIdFile) << kMachineId << "\n"; }
    // Undoes the settings installed by the device id test, which would otherwise reach later tests
    // in the same process. This body runs before the members are destroyed, so the engine is still
    // alive here.
    ~DesktopInterpreterTest() override {
        AppSettings::Install(engine::Settings(AppSettings::Defaults()));
    }

    // The bridge in use, reading the test's machine id and environment.
    DesktopInterpreter& Bridge(std::map<std::string, std::string> environment = {}) {
        DesktopInterpreter& bridge = DesktopInterpreter::Instance();
        // The sources are set on every call, even when the instance already exists. A later call
        // without an argument therefore replaces an earlier environment with an empty one.
        bridge.SetSources({machineIdFile, engine::FixedEnvironment(std::move(environment))});
        return bridge;
    }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.Frame();
    }
    // Destroys the bridge, as the end of the process would, so the next use makes a new one.
    void DestroyBridge() {
        engine::DestroyImmediate(&DesktopInterpreter::Instance().GetGameObject());
    }

    TestDataDirectory dataDirectory;
    // Declared after dataDirectory because its initialiser reads that member; members are
    // initialised in order of declaration.
    std::filesystem::path machineIdFile = dataDirectory.Path() / "test-machine-id";
    engine::FakeClock clock;
    engine::Engine engine{clock};
};

TEST_F(DesktopInterpreterTest, IsTheOneBridgeOnAnObjectThatSurvivesSceneLoads) {
    // Capturing starts before the first Instance() call, because creating the bridge is what
    // writes the line. The exact match below also shows that the later calls create nothing.
    engine::LogCapture log;
    DesktopInterpreter& bridge = DesktopInterpreter::Instance();
    EXPECT_EQ(&DesktopInterpreter::Instance(), &bridge);
    EXPECT_EQ(&VxInterpreter::Instance(), &bridge);
    EXPECT_EQ(bridge.GetGameObject().Name(), "DesktopInterpreter");
    EXPECT_EQ(bridge.GetGameObject().GetScene().Name(), engine::SceneManager::kKeepAcrossLoadsName);
    EXPECT_THAT(log.Texts(), ::testing::ElementsAre("DesktopInterpreter Instance!!!"));
}

TEST_F(DesktopInterpreterTest, TheDeviceIdIsStableSaltedAndNeverTheMachineId) {
    const std::string id = Bridge().GetDeviceID();
    // The length alone would not tell the id from the machine id, which also has 32 characters,
    // hence the separate search for kMachineId below.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_NE(id, "test12345");
    EXPECT_EQ(id.find(kMachineId), std::string::npos);
    EXPECT_EQ(Bridge().GetDeviceID(), id);
    EXPECT_EQ(ApplicationConstants::GetDeviceId(), id);

    DestroyBridge();
    // With the bridge gone the constant is empty, not the last known id. The next Bridge() call
    // makes a new object, and it must arrive at the same id from the same file.
    EXPECT_EQ(ApplicationConstants::GetDeviceId(), "");
    EXPECT_EQ(Bridge().GetDeviceID(), id);

    // Another application on the same machine gets another id.
    DestroyBridge();
    // Only the application identifier changes here; Bridge() still points at the same machine id
    // file. A different result therefore comes from the identifier being part of what the id is
    // made from. The old bridge is destroyed first, so the new id is worked out by a fresh object.
    AppSettings::Install(engine::Settings::Load(
        AppSettings::Defaults(), {std::nullopt, engine::MissingConfigFile::Skip, {}, {{"app.identifier", "com.example.other"}}}));
    const std::string other = Bridge().GetDeviceID();
    EXPECT_EQ(other.size(), 32u);
    EXPECT_NE(other, id);
}

TEST_F(DesktopInterpreterTest, TheLocaleIsTheEnvironmentsLanguage) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::string expected;
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG, and an empty value counts as unset: with
    // LC_ALL "" and LC_MESSAGES "fr_FR" the result is "fr". "C" does count as set, so LC_ALL "C"
    // gives the fallback "ko" and LANG "en_US.UTF-8" is not consulted. Text that is no language
    // code, such as "../../x", also ends in "ko".
    for (const Case& c : std::vector<Case>{
             {{{"LANG", "ko_KR.UTF-8"}}, "ko"},
             {{{"LANG", "en_US.UTF-8"}}, "en"},
             {{{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "ja"},
             {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "en_US.UTF-8"}}, "fr"},
             {{{"LANG", "de"}}, "de"},
             {{{"LANG", "C.UTF-8"}}, "ko"},
             {{{"LANG", "POSIX"}}, "ko"},
             {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, "ko"},
             {{{"LANG", "../../x"}}, "ko"},
             {{}, "ko"},
         }) {
        // The loop does not destroy the bridge between cases, so each pass also checks that a new
        // environment replaces the locale of the one before.
        DesktopInterpreter& bridge = Bridge(c.environment);
        EXPECT_EQ(bridge.GetLocale(), c.expected) << ::testing::PrintToString(c.environment);
        EXPECT_EQ(ApplicationConstants::GetLocale(), c.expected);
    }
}

TEST_F(DesktopInterpreterTest, TheLaunchContextIsTheHostsCallOption) {
    struct Case {
        std::optional<std::string> option;
        bool isCall;
        std::string contentsId;
    };
    // An empty option is treated like an absent one: no call and no contents id. Only "c_1024"
    // counts as a call, and it is passed on unchanged.
    for (const Case& c : std::vector<Case>{{std::nullopt, false, ""}, {"c_1024", true, "c_1024"}, {"", false, ""}}) {
        const engine::PlatformInstall<&engine::PlatformServices::launchCallContentsId> installed(c.option);
        EXPECT_EQ(Bridge().IsCall(), c.isCall) << c.option.value_or("(none)");
        EXPECT_EQ(Bridge().GetContentsId(), c.contentsId);
    }
}

TEST_F(DesktopInterpreterTest, ToastsAndTheSpinnerGoToTheHostOrToOneLogLineEach) {
    DesktopInterpreter& bridge = Bridge();
    {
        // No overlay is installed in this block, so the calls fall back to the log. The duration
        // of a toast and the message of a dismissed spinner do not appear there.
        engine::LogCapture log;
        bridge.ShowToast("다운로드를 시작합니다.");
        bridge.ShowToast("with a duration", 1);
        bridge.ShowSpinner(true, "loading");
        bridge.ShowSpinner(false, "loading");
        EXPECT_THAT(log.Texts(), ::testing::ElementsAre("Toast: 다운로드를 시작합니다.", "Toast: with a duration",
                                                        "Spinner: loading", "Spinner dismissed"));
    }
    // Declared before the install that points to it, so it is destroyed after that install has
    // ended.
    RecordingOverlay overlay;
    const engine::PlatformInstall<&engine::PlatformServices::overlay> installed(&overlay);
    engine::LogCapture log;
    bridge.ShowToast("hello");
    bridge.ShowToast("hello", VxInterpreter::kToastLong);
    // A length of 7 is not taken as seconds: it gives 2.0, like the default, while kToastLong
    // gives 3.5.
    bridge.ShowToast("hello", 7);
    bridge.ShowSpinner(true, "loading");
    bridge.ShowSpinner(false, "");
    EXPECT_THAT(overlay.shown,
                ::testing::ElementsAre("toast hello 2.0", "toast hello 3.5", "toast hello 2.0", "spinner loading",
                                                 "spinner dismissed"))
        << "each toast keeps its length";
    // With a host overlay the log stays empty, so a message is not reported twice.
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(DesktopInterpreterTest, FreeStorageIsThatOfTheDataDirectory) {
    EXPECT_GT(Bridge().GetAvailableInternalMemorySize(), 0);
    // The directory does not exist, so its free space cannot be read. The bridge then logs an
    // error and returns the largest 64-bit value instead of 0, which a caller would take for a
    // full disk.
    const engine::PlatformInstall<&engine::PlatformServices::persistentDataPath> installed(dataDirectory.Path() / "missing");
    engine::LogCapture log;
    EXPECT_EQ(Bridge().GetAvailableInternalMemorySize(), std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot read the free space of the data directory"));
}

TEST_F(DesktopInterpreterTest, OpenedAddressesReachTheListeners) {
    std::vector<std::string> opened;
    Bridge().SetURLOpenedEvent([&](const std::string& url) { opened.push_back(url); });
    engine::LogCapture log;
    Bridge().URLOpened("dalbo://call/7");
    EXPECT_THAT(opened, ::testing::ElementsAre("dalbo://call/7"));
    EXPECT_TRUE(log.Contains("URLOpened: dalbo://call/7, false"));
}

}  // namespace
