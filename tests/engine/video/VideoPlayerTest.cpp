/*
 * Drives a VideoPlayer component through engine steps and checks what it reports to its listeners
 * against what its texture shows. The fixture turns the player's events into three records (event
 * names, frame numbers and error messages), and the tests step in 1/60 s frames until a condition
 * on those records or on the player holds. Preparing, seeking and failing are all awaited this
 * way, because their results arrive on later steps and not inside the call. The picture is checked
 * apart from the reported frame number, by reading the frame back from a pixel's red.
 */
#include "engine/video/VideoPlayer.h"

#include "support/EngineFixture.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "support/TestVideos.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using engine::VideoPlayer;
using test_videos::StepUntil;

// Members are initialised before the constructor body runs, so the listeners can write to the
// vectors although these are declared after the player.
class VideoPlayerTest : public engine::test::EngineTest {
protected:
    VideoPlayerTest() {
        player.prepareCompleted.AddListener([this] { events.push_back("prepared"); });
        // Frame numbers go into their own list, so that the exact comparisons on events do not
        // depend on how many frames were delivered.
        player.frameReady.AddListener([this](std::int64_t frame) { frames.push_back(frame); });
        player.seekCompleted.AddListener([this] { events.push_back("seek completed"); });
        player.endReached.AddListener([this] { events.push_back("end"); });
        player.errorReceived.AddListener([this](std::string message) { errors.push_back(message); });
    }

    // The member's name hides the using-declaration inside the class, so the helper has to be
    // called with its namespace. The result tells whether the condition was met, and callers must
    // check it.
    bool StepUntil(const std::function<bool()>& done) {
        return test_videos::StepUntil([this] { Step(1.0 / 60); }, done);
    }
    bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
    // The frame the texture shows, read from its red.
    int ShownFrame() const { return test_videos::FrameOfRed(player.Texture()->PixelAt(16, 12)); }

    engine::GameObject& object = engine::GameObject::Create("Video");
    VideoPlayer& player = object.AddComponent<VideoPlayer>();
    std::vector<std::string> events;
    std::vector<std::int64_t> frames;
    std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, PreparedVideoTellsItsSizeAndShowsItsFirstFrame) {
    player.SetUrl(test_videos::CountingVideo().string());
    player.Prepare();
    // Prepare only starts the work: right after the call the video must still count as not
    // prepared.
    EXPECT_FALSE(player.IsPrepared());
    ASSERT_TRUE(StepUntil([&] { return player.IsPrepared(); }));

    EXPECT_THAT(events, testing::ElementsAre("prepared"));
    EXPECT_EQ(player.FrameCount(), 20u);
    EXPECT_DOUBLE_EQ(player.FrameRate(), 10);
    // 20 frames at 10 per second make 2.0 s; the tolerance is half a frame's time.
    EXPECT_NEAR(player.Length(), 2.0, 0.05);
    EXPECT_EQ(player.Frame(), 0);
    EXPECT_FALSE(player.IsPlaying());
    ASSERT_EQ(player.Texture()->Width(), test_videos::kWidth);
    ASSERT_EQ(player.Texture()->Height(), test_videos::kHeight);
    EXPECT_EQ(ShownFrame(), 0);
    EXPECT_EQ(player.Texture()->PixelAt(3, 3) & 0xFF, 0xFFu) << "the picture is opaque";
    // Preparing alone delivers frame 0 through frameReady, without Play.
    EXPECT_THAT(frames, testing::ElementsAre(0));
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, PlayingDeliversEachFrameIntoTheTextureUntilTheEnd) {
    player.SetUrl(test_videos::CountingVideo().string());
    player.Play();  // prepares first
    std::uint64_t versions = 0;
    // Read before the first step, so the change made by frame 0 is counted too.
    std::uint64_t lastVersion = player.Texture()->Version();
    ASSERT_TRUE(StepUntil([&] {
        // The comma keeps both the count and the new version under the same if. Several changes
        // within one step count once.
        if (player.Texture()->Version() != lastVersion) ++versions, lastVersion = player.Texture()->Version();
        return Has("end");
    }));

    EXPECT_THAT(events, testing::ElementsAre("prepared", "end"));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.IsPrepared()) << "the last frame stays shown";
    EXPECT_EQ(player.Frame(), 19);
    EXPECT_EQ(ShownFrame(), 19);
    // Half of the 20 frames is enough here, which leaves room for skipped ones; their order is
    // checked separately.
    ASSERT_GE(frames.size(), 10u) << "most frames reach the texture";
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_EQ(frames.front(), 0);
    EXPECT_GE(versions, frames.size());

    // Playing again starts from the beginning.
    frames.clear();
    player.Play();
    ASSERT_TRUE(StepUntil([&] { return !frames.empty() && frames.back() >= 1; }));
    // Frame 0 itself may be skipped, but a start at 3 or below rules out going on from frame 19.
    EXPECT_LE(frames.front(), 3);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(VideoPlayerTest, SeekingByFrameShowsExactlyThatFrameAndStaysInsideTheVideo) {
    player.SetUrl(test_videos::CountingVideo().string());
    player.Prepare();
    ASSERT_TRUE(StepUntil([&] { return player.IsPrepared(); }));

    // The video has one key frame; an exact seek still lands on the frame asked for.
    for (const auto& seek : {std::pair{7, 7}, std::pair{100, 19}, std::pair{-5, 0}, std::pair{12, 12}}) {
        // A frame outside 0 to 19 is clamped to the nearest end: 100 lands on 19 and -5 on 0.
        const int asked = seek.first, landed = seek.second;
        // Without clearing, the completion of the previous seek would end the wait at once.
        events.clear();
        player.SetFrame(asked);
        ASSERT_TRUE(StepUntil([&] { return Has("seek completed"); })) << asked;
        EXPECT_EQ(player.Frame(), landed) << asked;
        // The frame number must be right as soon as the seek completes, while the picture may take
        // further steps to reach the texture.
        EXPECT_TRUE(StepUntil([&] { return ShownFrame() == landed; })) << asked << " shows " << ShownFrame();
        if (landed < 19) {  // at the last frame the time is the end of the sound
            EXPECT_NEAR(player.Time(), landed / 10.0, 0.01) << asked;
        }
    }
    EXPECT_FALSE(player.IsPlaying()) << "seeking does not start playing";
    // The list was cleared before the last seek, so this shows that one seek gives exactly one
    // completion and no other event.
    EXPECT_THAT(events, testing::ElementsAre("seek completed"));
}

TEST_F(VideoPlayerTest, SeekingBeforeTheVideoIsPreparedIsIgnored) {
    engine::LogCapture log;
    player.SetUrl(test_videos::CountingVideo().string());
    // A seek made now is dropped, not kept for later: after preparing, the player is still at
    // frame 0.
    player.SetFrame(5);
    player.Prepare();
    ASSERT_TRUE(StepUntil([&] { return player.IsPrepared(); }));
    // A seek that had been queued after all would get these steps to complete and be noticed.
    Steps(3);
    EXPECT_FALSE(Has("seek completed"));
    EXPECT_EQ(player.Frame(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the seek to frame 5 is ignored"));
}

TEST_F(VideoPlayerTest, SourcesThatCannotPlayReportWhy) {
    const struct {
        std::string url;
        std::string message;
    } cases[] = {
        {(test_videos::Folder() / "missing.mp4").string(), "loading failed ("},
        {test_videos::TruncatedVideo().string(), "unrecognized file format ("},
        {"av://lavfi:testsrc", "unsupported video address av://lavfi:testsrc"},
        {"", "there is no video to prepare"},
    };
    for (const auto& c : cases) {
        errors.clear();
        player.SetUrl(c.url);
        // Play has to prepare first, so this also covers failures met on that path. One player
        // runs through all cases, so a failure must not block the next source.
        player.Play();
        ASSERT_TRUE(StepUntil([&] { return !errors.empty(); })) << c.url;
        // Further steps would bring out a second report of the same failure.
        Steps(3);
        ASSERT_EQ(errors.size(), 1u) << c.url;
        EXPECT_THAT(errors[0], testing::HasSubstr(c.message));
        EXPECT_THAT(errors[0], testing::HasSubstr(c.url));
        EXPECT_FALSE(player.IsPrepared());
        EXPECT_FALSE(player.IsPlaying());
    }
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(frames.empty());
}

TEST_F(VideoPlayerTest, AClipPlaysFromMemory) {
    std::ifstream in(test_videos::CountingVideo(), std::ios::binary);
    // The iterators yield char, which cannot form an initializer list of bytes, so the braces
    // select the vector's range constructor.
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    player.SetClip(std::make_shared<engine::TextAsset>("assets/movies/counting.mp4", std::move(bytes)));
    player.Prepare();
    ASSERT_TRUE(StepUntil([&] { return player.IsPrepared(); }));
    EXPECT_EQ(player.FrameCount(), 20u);
    EXPECT_EQ(ShownFrame(), 0);
    player.SetFrame(9);
    ASSERT_TRUE(StepUntil([&] { return Has("seek completed") && ShownFrame() == 9; }));
}

TEST_F(VideoPlayerTest, ANewSourceWhileLoadingReportsOnlyTheNewOne) {
    player.SetUrl(test_videos::TruncatedVideo().string());
    player.Prepare();
    player.SetUrl(test_videos::CountingVideo().string());  // stops the first
    player.Prepare();
    ASSERT_TRUE(StepUntil([&] { return player.IsPrepared(); }));
    Steps(5);
    EXPECT_THAT(events, testing::ElementsAre("prepared"));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(player.FrameCount(), 20u);
}

TEST_F(VideoPlayerTest, StopClosesTheVideo) {
    player.SetUrl(test_videos::CountingVideo().string());
    player.Play();
    // Three of 20 frames leave plenty to deliver, so the silence after Stop is not just the
    // video's end.
    ASSERT_TRUE(StepUntil([&] { return frames.size() >= 3; }));
    player.Stop();
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_FALSE(player.IsPlaying());
    // Once closed, the player gives -1 for no current frame and a frame count of 0.
    EXPECT_EQ(player.Frame(), -1);
    EXPECT_EQ(player.FrameCount(), 0u);
    const std::size_t shown = frames.size();
    Steps(20);
    EXPECT_EQ(frames.size(), shown) << "no frames after Stop";
    EXPECT_FALSE(Has("end"));
}

TEST_F(VideoPlayerTest, DestroyingAPlayingPlayerIsClean) {
    player.SetUrl(test_videos::CountingVideo().string());
    player.Play();
    ASSERT_TRUE(StepUntil([&] { return frames.size() >= 2; }));
    // This ends the lifetime of the player as well. Both fixture references dangle from here on,
    // so the rest of the test must not use them.
    engine::DestroyImmediate(&object);
    Steps(10);

    // A listener may destroy the player from inside an event.
    engine::GameObject& second = engine::GameObject::Create("Second");
    auto& other = second.AddComponent<VideoPlayer>();
    // The flag lives outside the object, so the test can still read it after the object is gone.
    bool destroyed = false;
    other.frameReady.AddListener([&](std::int64_t) {
        if (!destroyed) engine::DestroyImmediate(&second);
        destroyed = true;
    });
    other.SetUrl(test_videos::CountingVideo().string());
    other.Play();
    ASSERT_TRUE(StepUntil([&] { return destroyed; }));
    Steps(10);
}

}  // namespace
