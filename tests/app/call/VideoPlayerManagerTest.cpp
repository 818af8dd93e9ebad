/*
 * Checks the manager that plays videos in the scene and tells registered observers what happens to
 * them. PlayVideo first stops what was there, then prepares, and playing begins some steps later,
 * so the tests step the scene until a state or a call appears. Observers write each notice into
 * one shared list, which shows both the kind and the order of the notices. Other tests cover the
 * picture's size and turn, seeking, progress and the time text. Most expected numbers come from
 * one counting video of 20 frames in 2 seconds.
 */
#include "call/VideoPlayerManager.h"

#include "call/VideoPlayerComponent.h"

#include "support/TestDataDirectory.h"
#include "VideoTestScene.h"
#include "catalog/Character.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

using testing::ElementsAre;

// Writes "<name> <event>" into a list shared with the other observers, so one comparison checks
// the order between observers as well as between events.
class RecordingObserver : public VideoPlayerManager::Observer {
public:
    RecordingObserver(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}
    void VideoPlayerPrepare() override { Record("prepare"); }
    void VideoPlayerPlay() override { Record("play"); }
    void VideoPlayerDone() override { Record("done"); }
    void VideoPlayerPause(bool pause) override { Record(pause ? "pause" : "resume"); }
    void VideoPlayerStop() override { Record("stop"); }
    void VideoPlayerError(const std::string& message) override { Record("error " + message); }

    std::function<void()> onStop;  // runs when told of a stop

private:
    void Record(const std::string& call) {
        calls_.push_back(name_ + " " + call);
        // The call is recorded before the hook runs, so whatever the hook sets off comes later in
        // the list.
        if (call == "stop" && onStop) onStop();
    }
    std::string name_;
    std::vector<std::string>& calls_;
};

class VideoPlayerManagerTest : public VideoTestScene {
protected:
    // The manager is destroyed in the destructor body, before the members go, so it never holds a
    // pointer to an observer that no longer exists.
    ~VideoPlayerManagerTest() override { VideoPlayerManager::DestroyInstance(); }

    VideoPlayerManager& Manager() { return VideoPlayerManager::Instance(); }
    engine::VideoPlayer& Player() { return *Manager().GetGameObject().GetComponent<engine::VideoPlayer>(); }

    // Plays the counting video (2 s, 20 frames) and waits until it plays; then pauses it.
    void PrepareCounting() {
        Manager().PlayVideo(test_videos::CountingVideo().string());
        ASSERT_TRUE(StepUntil([&] { return Manager().IsPlaying(); }));
        // Pausing comes first so that the video does not run on from frame 0 after the rewind. The
        // log is cleared last, which leaves a test only the lines it causes itself.
        Player().Pause();
        Player().SetFrame(0);
        ASSERT_TRUE(StepUntil([&] { return Player().Frame() == 0; }));
        log.Clear();
    }
    bool Logged(const std::string& line) const {
        const auto texts = log.Texts();
        return std::find(texts.begin(), texts.end(), line) != texts.end();
    }

    // Declared before the observers, which keep a reference to it.
    std::vector<std::string> calls;
    RecordingObserver first{"first", calls};
    RecordingObserver second{"second", calls};
    engine::LogCapture log;
};

TEST_F(VideoPlayerManagerTest, ObserversAreToldInRegistrationOrderAndRegisteredOnce) {
    // "second" is registered first on purpose, so the expected order can only come from
    // registration and not from the names or the order of the members.
    EXPECT_TRUE(Manager().RegisterObserver(&second));
    EXPECT_TRUE(Manager().RegisterObserver(&first));
    EXPECT_FALSE(Manager().RegisterObserver(&second));
    EXPECT_FALSE(Manager().RegisterObserver(nullptr));

    Manager().Pause();
    Manager().Play();
    EXPECT_THAT(calls, ElementsAre("second pause", "first pause", "second resume", "first resume"));
    EXPECT_THAT(log.Texts(), ElementsAre("VideoPlayer Pause!!!", "VideoPlayer Resume!!!"));

    // One that is unregistered while the others are told is not told any more.
    calls.clear();
    // "second" is told first and removes "first" in the middle of the same round. The manager must
    // cope with its list changing while it goes through it, and must not call the removed
    // observer.
    second.onStop = [&] { Manager().UnregisterObserver(&first); };
    Manager().StopVideo();
    EXPECT_THAT(calls, ElementsAre("second stop"));
    EXPECT_TRUE(Logged("VideoPlayer Stop!!!"));

    calls.clear();
    Manager().UnregisterObserver(&first);  // not registered: nothing happens
    Manager().UnregisterObserver(&second);
    Manager().Release();
    EXPECT_TRUE(calls.empty());
}

TEST_F(VideoPlayerManagerTest, PlayingShowsThePictureTurnedOverTheControlsAndHidesItAtTheEnd) {
    // The manager with its picture and controls, as a scene places it.
    engine::GameObject* root = nullptr;
    engine::GameObject* picture = nullptr;
    {
        engine::ConstructionScope scope;
        root = &engine::GameObject::Create("VideoPlayer");
        engine::GameObject& controls = root->CreateChild("Controls", engine::TransformKind::Rect);
        controls.GetRectTransform()->SetSizeDelta({800, 1280});
        picture = &controls.CreateChild("Picture", engine::TransformKind::Rect);
        picture->AddComponent<engine::RawImage>();
        auto& manager = root->AddComponent<VideoPlayerManager>();
        manager._rawObject = picture;
        manager._componentsObject = &controls;
    }
    engine::GameObject& controls = *root->FindChild("Controls");
    // The manager placed in the scene becomes the shared instance, so its picture and controls are
    // the ones used, and no second manager is made.
    ASSERT_EQ(&Manager(), root->GetComponent<VideoPlayerManager>());
    Manager().RegisterObserver(&first);

    Manager().PlayVideo(test_videos::CountingVideo().string());
    // The stop comes first even though nothing was playing, because every PlayVideo begins by
    // stopping.
    EXPECT_THAT(calls, ElementsAre("first stop", "first prepare"));
    EXPECT_THAT(log.Texts(), ElementsAre("VideoPlayer Stop!!!", "VideoPlayer Prepare!!!"));
    EXPECT_TRUE(controls.ActiveSelf());
    EXPECT_FALSE(picture->ActiveSelf()) << "no picture until the video is prepared";

    ASSERT_TRUE(StepUntil([&] { return Manager().IsPlaying(); }));
    EXPECT_THAT(calls, ElementsAre("first stop", "first prepare", "first play"));
    EXPECT_THAT(log.Texts(), testing::IsSupersetOf({"VideoPlayerStarted totalFrameCount: 20, totalLength: 2",
                                                    "VideoPlayer Play!!!"}));
    EXPECT_TRUE(picture->ActiveSelf());
    EXPECT_EQ(picture->GetComponent<engine::RawImage>()->texture, Player().Texture());
    // Turned a quarter: its sides swapped over the controls' area.
    const engine::RectTransform& surface = *picture->GetRectTransform();
    // The controls' area is 800 by 1280. The picture is laid out 1280 wide and 800 high and then
    // turned by 270 degrees, so it covers that area exactly.
    EXPECT_NEAR(surface.EulerAngles().z, 270, 1e-3);
    EXPECT_NEAR(surface.GetRect().width, 1280, 0.5);
    EXPECT_NEAR(surface.GetRect().height, 800, 0.5);

    // The fourth call is the end notice, after stop, prepare and play.
    ASSERT_TRUE(StepUntil([&] { return calls.size() == 4; }));
    EXPECT_EQ(calls.back(), "first done");
    // Frames count from 0, so the last frame of 20 is 19.
    EXPECT_TRUE(Logged("VideoPlayerEnd: 19 - 20"));
    EXPECT_EQ(log.Texts().back(), "VideoPlayer Done!!!");
    EXPECT_FALSE(picture->ActiveSelf());
    EXPECT_FALSE(controls.ActiveSelf());
}

// The picture is turned a quarter only for a video of another shape than the screen's, and the
// controls turn with it.
TEST_F(VideoPlayerManagerTest, ThePictureAndItsControlsTurnOnlyForAVideoOfAnotherShape) {
    const VideoScreen placed = PlaceVideoScreen();
    engine::GameObject* controls = nullptr;
    {
        engine::ConstructionScope scope;
        controls = &placed.screen->CreateChild("Controls", engine::TransformKind::Rect);
        controls->GetRectTransform()->SetAnchorMin({0, 0});
        controls->GetRectTransform()->SetAnchorMax({1, 1});
        controls->AddComponent<VideoPlayerComponent>();
    }
    // The screen area is 800 by 1280. The first video is turned and has its sides swapped, while
    // the portrait one fits as it is. Playing them in this order on one screen also shows that an
    // earlier turn is taken back.
    const struct {
        std::filesystem::path video;
        float turn, width, height;
    } cases[] = {{test_videos::CountingVideo(), 270, 1280, 800}, {test_videos::PortraitVideo(), 0, 800, 1280}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video.filename().string());
        Manager().PlayVideo(c.video.string());
        ASSERT_TRUE(StepUntil([&] { return Manager().IsPlaying(); }));
        EXPECT_EQ(placed.picture->GetComponent<engine::RawImage>()->texture, Player().Texture());
        for (const engine::GameObject* turned : {placed.picture, controls}) {
            SCOPED_TRACE(turned->Name());
            const engine::RectTransform& frame = *turned->GetRectTransform();
            EXPECT_NEAR(frame.EulerAngles().z, c.turn, 1e-3);
            EXPECT_NEAR(frame.GetRect().width, c.width, 0.5);
            EXPECT_NEAR(frame.GetRect().height, c.height, 0.5);
        }
    }
}

TEST_F(VideoPlayerManagerTest, ASongContentPlaysItsMainFile) {
    // Created before the song's path is asked for, so that the file lands in the test's data
    // directory.
    TestDataDirectory data;
    auto record = std::make_shared<VxNetwork::CharacterData>();
    record->_id = "song_0101";
    const Character song(record, 17, VxNetwork::CategoryType::SONG);
    // copy_file does not create folders, so the parent folders have to exist first.
    std::filesystem::create_directories(std::filesystem::path(song.FilePath()).parent_path());
    std::filesystem::copy_file(test_videos::CountingVideo(), song.FilePath());

    Manager().PlayVideo(song);
    ASSERT_TRUE(StepUntil([&] { return Manager().IsPlaying(); }));
    // Twenty frames show that the file opened is the copied counting video.
    EXPECT_EQ(Manager().GetTotalFrames(), 20u);
    Manager().StopVideo();
}

TEST_F(VideoPlayerManagerTest, AVideoThatCannotPlayIsLoggedAndToldAndNothingMoreComes) {
    Manager().RegisterObserver(&first);
    const std::string missing = (test_videos::Folder() / "no-such-video.mp4").string();
    Manager().PlayVideo(missing);
    // The third call is the error; stop and prepare come before it because a missing file only
    // fails once loading has begun.
    ASSERT_TRUE(StepUntil([&] { return calls.size() == 3; }));
    EXPECT_THAT(calls, ElementsAre("first stop", "first prepare", "first error loading failed (" + missing + ")"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "VideoPlayerError: loading failed (" + missing + ")"));
    // More steps make sure that no play, done or second error follows the failure.
    Steps(30);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_FALSE(Logged("VideoPlayer Play!!!"));
}

TEST_F(VideoPlayerManagerTest, AnObserverThatStopsTheVideoWhileItPreparesEndsThePlaying) {
    Manager().RegisterObserver(&first);
    bool stopped = false;
    struct Stopper : RecordingObserver {
        using RecordingObserver::RecordingObserver;
        void VideoPlayerPrepare() override {
            RecordingObserver::VideoPlayerPrepare();
            // The flag lets the observer stop the video only once, so a later prepare would be
            // recorded but left to run.
            if (*stopped) return;
            *stopped = true;
            // Stops the video from within the manager's own prepare notice. When control returns,
            // PlayVideo must notice this and give up: the "Prepare" line is not logged and playing
            // never starts.
            manager->StopVideo();
        }
        VideoPlayerManager* manager = nullptr;
        bool* stopped = nullptr;
    } stopper{"stopper", calls};
    stopper.manager = &Manager();
    stopper.stopped = &stopped;
    Manager().RegisterObserver(&stopper);

    Manager().PlayVideo(test_videos::CountingVideo().string());
    Steps(60);
    EXPECT_FALSE(Logged("VideoPlayer Prepare!!!"));
    EXPECT_FALSE(Logged("VideoPlayer Play!!!"));
    EXPECT_FALSE(Manager().IsPlaying());
}

TEST_F(VideoPlayerManagerTest, SeeksStayInsideTheVideo) {
    PrepareCounting();
    EXPECT_EQ(Manager().GetTotalFrames(), 20u);
    EXPECT_EQ(Manager().GetDuration(), 2);
    EXPECT_EQ(Manager().GetTotalTimecode(), "00:02");

    // The fraction is multiplied by 20 frames and kept within 0 to 19. So 0.26 gives 5.2 and frame
    // 5, while 1.0 gives 20 and is held at 19. The last case leaves frame 5 for the steps below.
    const struct {
        float seek;
        std::int64_t frame;
    } cases[] = {{1.5f, 19}, {-0.2f, 0}, {0.5f, 10}, {1.0f, 19}, {0.26f, 5}};
    for (const auto& c : cases) {
        log.Clear();
        Manager().Seek(c.seek);
        EXPECT_THAT(log.Texts(), ElementsAre("Seek Frame: " + std::to_string(c.frame))) << c.seek;
        // The decoder needs some steps to reach the frame, but the manager already answers with
        // the target. Without that, seeks made in quick succession would count from an old frame.
        EXPECT_EQ(Manager().GetCurrentFrame(), c.frame) << "the frame sought counts at once";
        ASSERT_TRUE(StepUntil([&] { return Player().Frame() == c.frame; })) << c.seek;
        EXPECT_EQ(Manager().GetCurrentFrame(), c.frame);
        // Progress is the frame divided by the total, so the last frame gives 19 / 20 = 0.95 and
        // not 1.
        EXPECT_FLOAT_EQ(Manager().GetProgress(), static_cast<float>(c.frame) / 20);
    }

    // Frame by frame from frame 5.
    Manager().SeekForward(3);
    EXPECT_EQ(Manager().GetCurrentFrame(), 8);
    Manager().SeekBackward(20);
    EXPECT_EQ(Manager().GetCurrentFrame(), 0);
    Manager().SeekForward(100);
    EXPECT_EQ(Manager().GetCurrentFrame(), 19);
}

TEST_F(VideoPlayerManagerTest, TenSecondsForwardNearTheEndSeeksToTheEndAndBackToTheStart) {
    PrepareCounting();
    Manager().Seek(0.75f);  // 1.5 s: half a second before the end
    // The video runs at 10 frames a second, so 0.75 of it is frame 15 at 1.5 s. The test waits for
    // both the frame and the time, since the timecode and the seek by seconds follow. The timecode
    // drops the half second.
    ASSERT_TRUE(StepUntil([&] { return Player().Frame() == 15 && std::abs(Player().Time() - 1.5) < 0.01; }));
    EXPECT_EQ(Manager().GetTimecode(), "00:01");

    log.Clear();
    // 1.5 s plus 10 s lies far beyond the 2 s length, so the seek goes to the last frame. Ten
    // seconds back from there falls before the start and gives frame 0.
    Manager().SeekBySeconds(10);
    EXPECT_THAT(log.Texts(), ElementsAre("Seek Frame: 19"));
    ASSERT_TRUE(StepUntil([&] { return Player().Frame() == 19; }));

    log.Clear();
    Manager().SeekBySeconds(-10);
    EXPECT_THAT(log.Texts(), ElementsAre("Seek Frame: 0"));
}

// With no video the length is 0, so no target can be worked out. The empty log shows that no seek
// was tried, and the getters answer zero instead of dividing by the length.
TEST_F(VideoPlayerManagerTest, WithoutAVideoSeekingBySecondsDoesNothing) {
    Manager().SeekBySeconds(10);
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ(Manager().GetProgress(), 0);
    EXPECT_EQ(Manager().GetDuration(), 0);
    EXPECT_EQ(Manager().GetTimecode(), "00:00");
}

TEST_F(VideoPlayerManagerTest, TogglePlaybackPausesAPlayingVideoAndResumesAPausedOne) {
    Manager().PlayVideo(test_videos::CountingVideo().string());
    ASSERT_TRUE(StepUntil([&] { return Manager().IsPlaying(); }));
    // Registered only once the video plays, so the stop, prepare and play notices of the start are
    // not in the list.
    Manager().RegisterObserver(&first);
    Manager().TogglePlayback();
    EXPECT_FALSE(Manager().IsPlaying());
    Manager().TogglePlayback();
    EXPECT_TRUE(Manager().IsPlaying());
    EXPECT_THAT(calls, ElementsAre("first pause", "first resume"));
}

// Fractions of a second are cut, not rounded: 9.99 gives 00:09 and 3599.9 gives 59:59. Minutes are
// not carried over into hours, so 6000 s reads 100:00 and the text grows by a digit.
TEST(VideoPlayerManagerTimeText, MinutesAndSecondsWithLeadingZeros) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "00:00"},    {9.99, "00:09"},  {10, "00:10"},     {65.4, "01:05"},
                 {600, "10:00"},  {3599.9, "59:59"}, {6000, "100:00"}};
    for (const auto& c : cases) EXPECT_EQ(VideoPlayerManager::TimeText(c.seconds), c.text) << c.seconds;
}

}  // namespace
