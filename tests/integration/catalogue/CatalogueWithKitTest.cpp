// A call and a song of the sample content kit through the catalogue and the content server:
// fetched and merged, downloaded, unpacked, counted as downloaded, loaded and played to their
// end on a stepped clock.
#include "support/KitCatalogueFixture.h"

#include "call/CameraData.h"
#include "call/DesktopOrbiPlayer.h"
#include "call/VideoPlayerManager.h"
#include "call/OrbiPlayerBase.h"
#include "call/OrbiPlayerManager.h"
#include "core/VxFunction.h"
#include "platform/MainThreadInvoke.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

class CatalogueWithKitTest : public KitCatalogueTest {};

// With only the server address set, as `./dalbo run` starts the application, the network probe
// asks the content server for a page it answers, so the application counts itself online.
TEST_F(CatalogueWithKitTest, TheProbeOnTheDefaultSettingsFindsTheContentServerOnline) {
    EXPECT_TRUE(VxFunction::IsConnectedNetwork()) << AppSettings::ProbeUrl();
    server.Stop();
    EXPECT_FALSE(VxFunction::IsConnectedNetwork());
}

TEST_F(CatalogueWithKitTest, AServedCallDownloadsLoadsAndPlaysItsCuesForItsClipLength) {
    InstallResources();
    FetchCatalogue();
    Character& item = FirstItem(VxNetwork::CategoryType::CALL);
    EXPECT_FALSE(item.IsAlreadyDownloaded());

    const Watch watch = Download(item);
    EXPECT_TRUE(watch.success);
    EXPECT_EQ(watch.progress + watch.unzipProgress, 2);
    Step();
    ASSERT_TRUE(item.IsAlreadyDownloaded());

    engine::GameObject& contents = engine::GameObject::Create("ContentsParent");
    engine::GameObject& backgrounds = engine::GameObject::Create("BackgroundParent");
    Manager().Attach(&contents.GetTransform(), &backgrounds.GetTransform());
    bool loaded = false;
    EXPECT_TRUE(Manager().StartLoading([&](Character*, bool success, const std::string&) { loaded = success; }, item));
    for (int i = 0; i < 120 && item.IsLoading(); ++i) Step();
    ASSERT_TRUE(loaded);
    ASSERT_NE(item.BackgroundObject(), nullptr);
    EXPECT_EQ(item.CharacterObject()->Parent(), &contents);
    EXPECT_EQ(item.BackgroundObject()->Parent(), &backgrounds);

    const engine::Animation* animation = item.CharacterObject()->GetComponent<engine::Animation>();
    ASSERT_TRUE(animation && animation->Clip());
    const double length = animation->Clip()->Length();
    const auto* cues = item.CharacterObject()->GetComponent<CameraData>();
    ASSERT_TRUE(cues && !cues->_cameraInfoList.empty());
    const int movesBack = static_cast<int>(std::count_if(cues->_cameraInfoList.begin(), cues->_cameraInfoList.end(),
                                                         [](const CameraInfo& cue) { return cue._zoomOutDelay.w > 0; }));
    const engine::Transform& camera = engine::Camera::Main()->GetTransform();

    // The rate the kit times its cues for: a move takes 30 frames, one second.
    constexpr double kFrame = 1.0 / 30;
    int ends = 0;
    item.Play([&](Character*) { ++ends; });
    const engine::Vector3 start = camera.LocalPosition();
    bool moved = false;
    int frames = 0;
    while (ends == 0 && frames < (length + 60) * 30) {
        Step(kFrame);
        ++frames;
        moved = moved || !(camera.LocalPosition() == start);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(moved);
    // Each move back comes on top of the clip's time; no move waits for another to let go of
    // the camera. A few frames per move for the waits ending on frame boundaries.
    const int clipFrames = static_cast<int>(std::ceil(length * 30));
    EXPECT_GE(frames, clipFrames);
    EXPECT_LE(frames, clipFrames + movesBack * 30 + 2 * movesBack + 3)
        << "clip " << length << " s, " << movesBack << " moves back";
    engine::log::Info("kit call of {0} s with {1} moves back ended after {2} frames", length, movesBack, frames);
    for (int i = 0; i < 60; ++i) Step(kFrame);
    EXPECT_EQ(ends, 1);
}

class SongWithKitTest : public KitCatalogueTest {
protected:
    SongWithKitTest() { VxUtil::MainThreadInvoke::Instance(); }
    ~SongWithKitTest() override {
        OrbiPlayerManager::DestroyInstance();
        Step();  // nothing queued is left for the next test
        VxUtil::MainThreadInvoke::DestroyInstance();
    }
};

TEST_F(SongWithKitTest, AServedSongDownloadsAndPlaysOnTheDesktopSongPlayerToItsEnd) {
    FetchCatalogue();
    Character& item = FirstItem(VxNetwork::CategoryType::SONG);
    EXPECT_FALSE(item.IsAlreadyDownloaded());
    EXPECT_TRUE(Download(item).success);
    Step();
    ASSERT_TRUE(item.IsAlreadyDownloaded());
    ASSERT_TRUE(std::filesystem::is_regular_file(item.FilePath()));

    bool loaded = false;
    EXPECT_TRUE(Manager().StartLoading([&](Character*, bool success, const std::string&) { loaded = success; }, item));
    EXPECT_TRUE(loaded) << "a song counts as loaded at once";

    engine::LogCapture log;
    int ends = 0;
    std::thread::id endThread;
    item.Play([&](Character*) {
        ++ends;
        endThread = std::this_thread::get_id();
    });
    ASSERT_NE(dynamic_cast<DesktopOrbiPlayer*>(OrbiPlayerBase::Instance()), nullptr) << "the desktop song player plays it";
    const VideoPlayerManager& video = VideoPlayerManager::Instance();
    const auto reports = [&] {
        const auto texts = log.Texts();
        return std::count(texts.begin(), texts.end(), "OrbiPlayer Result::: true, ");
    };
    // libmpv plays in real time: frames are stepped until the reports are in.
    ASSERT_TRUE(StepUntil([&] { return reports() >= 1; }));
    EXPECT_EQ(ends, 0) << "loaded, not yet ended";
    EXPECT_TRUE(video.IsPlaying()) << "the song plays on the video player";
    ASSERT_TRUE(StepUntil([&] { return ends > 0; }));
    EXPECT_EQ(reports(), 2) << "loaded(true), then ended(true)";
    EXPECT_EQ(endThread, std::this_thread::get_id());
    EXPECT_FALSE(video.IsPlaying());
    Steps(30);
    EXPECT_EQ(ends, 1);
}

}  // namespace
