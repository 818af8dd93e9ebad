/*
 * Checks how a song is handed to the shared player and how the player's reports find their way
 * back to the caller. PlayContents takes a path and two callbacks, one for loaded and one for
 * ended. Reports may come in on any thread, but their callbacks run on the main thread when the
 * scene is stepped. The first fixture uses a fake player whose reports the tests send themselves,
 * often from a second thread. The second lets the desktop player play real test videos on the
 * in-scene video player and waits for the callbacks by stepping.
 */
#include "call/OrbiPlayerManager.h"

#include "call/DesktopOrbiPlayer.h"
#include "call/OrbiPlayerBase.h"
#include "call/VideoPlayerManager.h"
#include "VideoTestScene.h"
#include "platform/MainThreadInvoke.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiPass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

using testing::ElementsAre;

// Stands in for a device's player: records what it is asked and reports when the test says.
class FakeOrbiPlayer : public OrbiPlayerBase {
public:
    void Init() override { ++inits; }
    void PlayContents(const std::string& filePath) override { played.push_back(filePath); }
    void Release() override { ++releases; }
    // The report is sent on whichever thread calls this, which lets a test act as a device player
    // with a thread of its own.
    void ReportLoaded(bool success, const std::string& message) { OnLoadedResult({success, message}); }
    void ReportEnded(bool endPlay, const std::string& message) { OnResult({endPlay, message}); }

    int inits = 0;
    int releases = 0;
    std::vector<std::string> played;
};

class OrbiPlayerManagerTest : public VideoTestScene {
protected:
    OrbiPlayerManagerTest() {
        // The main-thread queue is created here, on the test's thread, before a test can start
        // another thread that reports.
        VxUtil::MainThreadInvoke::Instance();
        // The content is not a video. That is enough for the manager, which needs an existing
        // file, and the fake player only notes the path.
        std::ofstream(song) << "a song";
    }
    // The order matters. The manager goes first, so reports still queued no longer reach a
    // recorder; the step then empties the queue, and only after that is the queue itself
    // destroyed.
    ~OrbiPlayerManagerTest() override {
        OrbiPlayerManager::DestroyInstance();
        Step();  // nothing queued is left for the next test
        VxUtil::MainThreadInvoke::DestroyInstance();
        std::filesystem::remove(song);
    }

    // Call this before the first OrbiPlayerManager::Instance(). In a scene without a player, the
    // shared player turns out to be a DesktopOrbiPlayer, as the desktop tests below show.
    FakeOrbiPlayer& PlaceFakePlayer() {
        return engine::GameObject::Create("FakeOrbiPlayer").AddComponent<FakeOrbiPlayer>();
    }
    // Callbacks that record "<name> loaded <flag>" / "<name> ended <flag>" and the thread.
    std::function<void(bool)> Recorder(std::string what) {
        // The label is captured by value because the callback runs later, after the caller's
        // string is gone. The fixture is captured by pointer and must outlive every callback,
        // which its destructor sees to.
        return [this, what](bool flag) {
            calls.push_back(what + (flag ? " true" : " false"));
            threads.push_back(std::this_thread::get_id());
        };
    }
    // Matches a whole log line, so the text must be complete and exact.
    bool Logged(const std::string& line) const {
        const auto texts = log.Texts();
        return std::find(texts.begin(), texts.end(), line) != texts.end();
    }

    // The process id in the name keeps test processes that run side by side from deleting each
    // other's file.
    const std::string song =
        (std::filesystem::temp_directory_path() / ("dalbo-song-" + std::to_string(::getpid()) + ".mp4")).string();
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    engine::LogCapture log;
};

TEST_F(OrbiPlayerManagerTest, TheManagerInitialisesTheSharedPlayerOnce) {
    FakeOrbiPlayer& player = PlaceFakePlayer();
    OrbiPlayerManager::Instance();
    OrbiPlayerManager::Instance();
    EXPECT_EQ(player.inits, 1);
    EXPECT_EQ(OrbiPlayerBase::Instance(), &player);
    OrbiPlayerManager::Instance().Release();
    EXPECT_EQ(player.releases, 1);
}

TEST_F(OrbiPlayerManagerTest, AMissingFileReportsNotLoadedAtOnceAndNeverReachesThePlayer) {
    FakeOrbiPlayer& player = PlaceFakePlayer();
    // The second path exists but is a directory, so existence alone is not enough to be accepted
    // as a song. No step is run before the check: the callback must have been called within
    // PlayContents.
    for (const std::string& path : {std::string("/no/such/song.mp4"), std::filesystem::temp_directory_path().string()}) {
        calls.clear();
        OrbiPlayerManager::Instance().PlayContents(path, Recorder("loaded"), Recorder("ended"));
        EXPECT_THAT(calls, ElementsAre("loaded false")) << path;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "file does not exist::: " + path));
    }
    EXPECT_TRUE(player.played.empty());
}

TEST_F(OrbiPlayerManagerTest, WithoutAPlayerLoadingFailsAtOnce) {
    FakeOrbiPlayer& player = PlaceFakePlayer();
    OrbiPlayerManager& manager = OrbiPlayerManager::Instance();
    // The player is destroyed after the manager has been created with it, so the manager has to
    // notice that its player is gone. PlayContents and Release each log this once, which gives the
    // two equal lines.
    engine::DestroyImmediate(&player.GetGameObject());
    manager.PlayContents(song, Recorder("loaded"), Recorder("ended"));
    EXPECT_THAT(calls, ElementsAre("loaded false"));
    manager.Release();
    EXPECT_THAT(log.Texts(), ElementsAre("_orbiPlayer is null.", "_orbiPlayer is null."));
}

TEST_F(OrbiPlayerManagerTest, ReportsFromThePlayersThreadArriveOnTheMainThreadInOrder) {
    FakeOrbiPlayer& player = PlaceFakePlayer();
    OrbiPlayerManager::Instance().PlayContents(song, Recorder("loaded"), Recorder("ended"));
    EXPECT_THAT(player.played, ElementsAre(song));

    // The thread is joined before anything is checked, so all three reports have certainly
    // arrived. That makes the empty list below proof that they were deferred, not merely late.
    std::thread([&] {
        player.ReportLoaded(true, "");
        player.ReportEnded(false, "cut off");
        // A second loaded report after the end still reaches its callback, so neither callback is
        // dropped after its first use.
        player.ReportLoaded(false, "again");
    }).join();
    EXPECT_TRUE(calls.empty()) << "nothing runs on the player's thread";
    // The log lines are already there before the step: a report is logged when it arrives, and
    // only its callback waits for the main thread.
    EXPECT_THAT(log.Texts(), ElementsAre("OrbiPlayer Result::: true, ", "OrbiPlayer Result::: false, cut off",
                                         "OrbiPlayer Result::: false, again"));

    Step();
    EXPECT_THAT(calls, ElementsAre("loaded true", "ended false", "loaded false"));
    EXPECT_THAT(threads, testing::Each(std::this_thread::get_id()));
}

// The callbacks are looked up when the queued report runs, not when it arrives. The first song's
// loaded report is still waiting when the second song begins, so it is delivered to the second
// song's callback.
TEST_F(OrbiPlayerManagerTest, ASecondSongTakesOverTheCallbacksAlsoForReportsOfTheFirst) {
    FakeOrbiPlayer& player = PlaceFakePlayer();
    OrbiPlayerManager& manager = OrbiPlayerManager::Instance();
    manager.PlayContents(song, Recorder("first loaded"), Recorder("first ended"));
    std::thread([&] { player.ReportLoaded(true, ""); }).join();  // queued before the second song
    manager.PlayContents(song, Recorder("second loaded"), Recorder("second ended"));
    std::thread([&] { player.ReportEnded(true, ""); }).join();
    Step();
    EXPECT_THAT(calls, ElementsAre("second loaded true", "second ended true"));
}

TEST_F(OrbiPlayerManagerTest, ReportsAfterTheManagerIsGoneAreDropped) {
    FakeOrbiPlayer& player = PlaceFakePlayer();
    OrbiPlayerManager::Instance().PlayContents(song, Recorder("loaded"), Recorder("ended"));
    // One report is queued before the manager is destroyed and one is sent afterwards. The first
    // was logged on arrival but its callback must not run; the second is not even logged, which
    // leaves one line.
    std::thread([&] { player.ReportLoaded(true, ""); }).join();
    OrbiPlayerManager::DestroyInstance();
    std::thread([&] { player.ReportEnded(true, ""); }).join();
    Step();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(log.Texts().size(), 1u) << "the player no longer reports to the manager";
}

// The desktop player plays on the in-scene video player, shown on a song screen as the main
// screen places it: a screen with the picture in it.
class DesktopOrbiPlayerTest : public OrbiPlayerManagerTest {
protected:
    // Runs before the base destructor, so the video player is gone before the Orbi manager and the
    // main-thread queue are taken down.
    ~DesktopOrbiPlayerTest() override { VideoPlayerManager::DestroyInstance(); }

    // The screen is placed while the fixture is constructed, before a test first asks for a
    // manager. The two pointers below are initialised from this member, so it must stay declared
    // ahead of them.
    const VideoScreen placed = PlaceVideoScreen();
    engine::GameObject* const songScreen = placed.screen;
    engine::GameObject* const picture = placed.picture;
};

TEST_F(DesktopOrbiPlayerTest, PlaysASongOnTheVideoPlayerAndReportsLoadedThenEnded) {
    OrbiPlayerManager& manager = OrbiPlayerManager::Instance();
    EXPECT_NE(dynamic_cast<DesktopOrbiPlayer*>(OrbiPlayerBase::Instance()), nullptr);
    EXPECT_THAT(log.Texts(), ElementsAre("DesktopOrbiPlayer Instance!!!", "DesktopOrbiPlayer was created."));

    manager.PlayContents(test_videos::CountingVideo().string(), Recorder("loaded"), Recorder("ended"));
    EXPECT_TRUE(songScreen->ActiveSelf()) << "the song screen shows while the video prepares";
    // Loading is asynchronous here, so the test steps the scene until the first callback arrives.
    // The assertion stops the test if none comes, since the checks after it would mean nothing.
    ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
    EXPECT_THAT(calls, ElementsAre("loaded true"));
    EXPECT_TRUE(picture->ActiveSelf());
    const auto& texture = picture->GetComponent<engine::RawImage>()->texture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), test_videos::kWidth) << "the picture shows the video";
    EXPECT_TRUE(VideoPlayerManager::Instance().IsPlaying()) << "the video player's controls reach the song";

    ASSERT_TRUE(StepUntil([&] { return calls.size() == 2; }));
    EXPECT_THAT(calls, ElementsAre("loaded true", "ended true"));
    EXPECT_THAT(threads, testing::Each(std::this_thread::get_id()));
    EXPECT_FALSE(picture->ActiveSelf()) << "the picture hides at the end";
    EXPECT_FALSE(songScreen->ActiveSelf());
    // Extra steps give a repeated end report time to show up before the count is checked.
    Steps(10);
    EXPECT_EQ(calls.size(), 2u) << "one end, however many parts of the app hear the video end";
    const auto texts = log.Texts();
    // The loaded and the ended report both succeed with an empty message, so they log the same
    // line. Two is therefore one of each.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "OrbiPlayer Result::: true, "), 2);
}

TEST_F(DesktopOrbiPlayerTest, ASongThatCannotLoadReportsNotLoaded) {
    OrbiPlayerManager& manager = OrbiPlayerManager::Instance();
    const std::string truncated = test_videos::TruncatedVideo().string();
    manager.PlayContents(truncated, Recorder("loaded"), Recorder("ended"));
    ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
    Steps(5);
    EXPECT_THAT(calls, ElementsAre("loaded false"));
    // The reason for the failure goes to the log only; the callback gets just the flag.
    EXPECT_TRUE(Logged("OrbiPlayer Result::: false, unrecognized file format (" + truncated + ")"));
    EXPECT_FALSE(songScreen->ActiveSelf()) << "nothing of the song stays on screen";
}

TEST_F(DesktopOrbiPlayerTest, AStoppedSongOrOneAnotherVideoReplacedReportsNothingMore) {
    OrbiPlayerManager& manager = OrbiPlayerManager::Instance();
    // Both ways of ending a song early go through the same checks. The song has loaded by then, so
    // "loaded true" is the one call expected, and an "ended" call of either value would fail the
    // test.
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "another video" : "stopped");
        calls.clear();
        manager.PlayContents(test_videos::CountingVideo().string(), Recorder("loaded"), Recorder("ended"));
        ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
        if (replaced)
            VideoPlayerManager::Instance().PlayVideo(test_videos::CountingVideo().string());
        else
            OrbiPlayerBase::Instance()->Stop();
        // Longer than the whole video: its end would have come by then.
        test_videos::StepUntil([&] { Step(); }, [] { return false; }, std::chrono::milliseconds(2500));
        EXPECT_THAT(calls, ElementsAre("loaded true"));
        // Stops the replacing video, so that the next round and the teardown do not start with it
        // still playing.
        VideoPlayerManager::Instance().StopVideo();
    }
}

TEST_F(DesktopOrbiPlayerTest, AfterReleaseItsReportsAreHeardByNoOne) {
    OrbiPlayerManager& manager = OrbiPlayerManager::Instance();
    // Release cuts the manager off from the player's reports, but the player can still be told to
    // play.
    manager.Release();
    EXPECT_TRUE(Logged("DesktopOrbiPlayer was released."));
    manager.PlayContents(test_videos::CountingVideo().string(), Recorder("loaded"), Recorder("ended"));
    // The wait is for a log line and not for a callback, because no callback is expected. The line
    // shows that the load result did come, so the empty list is not just a matter of stopping too
    // early.
    ASSERT_TRUE(StepUntil([&] { return log.Contains("_eventLoadedResult!!!!!!!"); }));
    Steps(5);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
