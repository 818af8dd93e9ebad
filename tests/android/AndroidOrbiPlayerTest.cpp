// The Android song player against the stand-in native player: the calls it makes, and the
// reports in both forms arriving from a Java thread on the main thread in a later frame.
#include "TestJvm.h"

#include "call/AndroidOrbiPlayer.h"
#include "call/OrbiPlayerManager.h"
#include "platform/MainThreadInvoke.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <unistd.h>

namespace dalbo::test {
namespace {

using ::testing::ElementsAre;

constexpr const char* kHelper = "com.brelin.orbiplayer.OrbiPlayerHelper";

class AndroidOrbiPlayerTest : public JvmTest {
protected:
    // The invoker is made here, on the main thread, before a report can need it. The song only has
    // to exist, as the player checks for the file; its content does not matter.
    AndroidOrbiPlayerTest() {
        VxUtil::MainThreadInvoke::Instance();
        std::ofstream(song) << "a song";
    }
    // The order matters: the manager goes first, then one more frame handles reports still queued,
    // and only then does the invoker that carries them go.
    ~AndroidOrbiPlayerTest() override {
        OrbiPlayerManager::DestroyInstance();
        Step();
        VxUtil::MainThreadInvoke::DestroyInstance();
        std::filesystem::remove(song);
    }

    // Notes each report together with the thread it came on, so calls[i] and threads[i] belong
    // together. The callback holds `this` and must not outlive the fixture.
    std::function<void(bool)> Recorder(std::string what) {
        return [this, what](bool flag) {
            calls.push_back(what + (flag ? " true" : " false"));
            threads.push_back(std::this_thread::get_id());
        };
    }
    void Play() { OrbiPlayerManager::Instance().PlayContents(song, Recorder("loaded"), Recorder("ended")); }

    // The process id keeps test processes running at the same time from removing each other's
    // file.
    const std::string song =
        (std::filesystem::temp_directory_path() / ("dalbo-android-song-" + std::to_string(::getpid()) + ".mp4")).string();
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    engine::LogCapture log;
};

TEST_F(AndroidOrbiPlayerTest, WithTheBridgeTheManagerDrivesTheNativePlayer) {
    Play();
    // The helper is created and given its listener before the first song is passed to it.
    EXPECT_THAT(TakeCalls(), ElementsAre("OrbiPlayerHelper()", "OrbiPlayerHelper.Init(OrbiPlayerResultListener)",
                                         "OrbiPlayerHelper.PlayContents(String:" + song + ")"));
    EXPECT_TRUE(log.Contains("AndroidOrbiPlayer Instance!!!"));
    EXPECT_TRUE(log.Contains("OrbiPlayerHelper was created."));
}

TEST_F(AndroidOrbiPlayerTest, ReportsInEitherFormArriveOnTheMainThreadInALaterFrame) {
    // Java can report with plain values or with a data object; both must lead to the same
    // callbacks, so each round starts from empty records.
    for (const bool dataForm : {false, true}) {
        SCOPED_TRACE(dataForm ? "data-object form" : "plain form");
        calls.clear();
        threads.clear();
        Play();
        ASSERT_TRUE(bridge.CallStatic(kHelper, "reportLoaded", true, "", dataForm));
        ASSERT_TRUE(bridge.CallStatic(kHelper, "reportEnded", false, "decoder died", dataForm));
        // The reports have been sent but must wait for Step(), which delivers them in the order
        // they came.
        EXPECT_TRUE(calls.empty());
        Step();
        EXPECT_THAT(calls, ElementsAre("loaded true", "ended false"));
        EXPECT_THAT(threads, ElementsAre(std::this_thread::get_id(), std::this_thread::get_id()));
        EXPECT_TRUE(log.Contains("OrbiPlayer Result::: false, decoder died"));
    }
}

TEST_F(AndroidOrbiPlayerTest, AMissingFileNeverReachesTheNativePlayer) {
    OrbiPlayerManager::Instance().PlayContents(song + ".gone", Recorder("loaded"), Recorder("ended"));
    // No Step() is needed: the failure is found before Java is involved and is answered at once.
    // The "ended" callback stays silent, as nothing began.
    EXPECT_THAT(calls, ElementsAre("loaded false"));
    EXPECT_THAT(TakeCalls(), ElementsAre("OrbiPlayerHelper()", "OrbiPlayerHelper.Init(OrbiPlayerResultListener)"));
}

TEST_F(AndroidOrbiPlayerTest, AJavaExceptionInTheNativePlayerIsLoggedNotThrown) {
    // Creates the player first, so that the failure set below can only strike PlayContents.
    OrbiPlayerManager::Instance();
    const engine::java::Object helper = bridge.FindClass(kHelper);
    ASSERT_TRUE(bridge.CallStatic(helper, "setFailPlayWith", "player is busy"));
    Play();
    // Cleared straight after use because the setting is static in Java and would break the songs
    // of later tests.
    bridge.CallStatic(helper, "setFailPlayWith", nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Java exception in com.brelin.orbiplayer.OrbiPlayerHelper.PlayContents: "
                                                      "java.lang.IllegalStateException: player is busy"));
    // A Java exception left pending would upset the next JNI calls, so the bridge must have
    // cleared it as well as logged it.
    EXPECT_FALSE(bridge.Env()->ExceptionCheck());
}

TEST_F(AndroidOrbiPlayerTest, AfterReleaseReportsFindNoHandler) {
    Play();
    OrbiPlayerManager::Instance().Release();
    EXPECT_TRUE(log.Contains("OrbiPlayerHelper was released."));
    // Java may still report after the release. The report reaches the main thread, finds no
    // handler and ends in a log line.
    ASSERT_TRUE(bridge.CallStatic(kHelper, "reportLoaded", true, "", false));
    Step();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains("_eventLoadedResult!!!!!!!"));
}

TEST_F(AndroidOrbiPlayerTest, WithoutTheNativePlayerEveryCallIsLoggedAndSkipped) {
    // Hides the bridge only while the player is made. It is uncovered again before Init(), so the
    // errors show that the player keeps to what it found at creation.
    std::optional<engine::PlatformInstall<&engine::PlatformServices::java>> noBridge(std::in_place, nullptr);
    AndroidOrbiPlayer& player = AndroidOrbiPlayer::Instance();  // made without a bridge
    noBridge.reset();
    player.Init();
    player.PlayContents(song);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OrbiPlayerHelper was not created."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OrbiPlayerHelper is not created. you check is a call 'Init' method"));
    EXPECT_THAT(TakeCalls(), ElementsAre());
}

}  // namespace
}  // namespace dalbo::test
