#include "call/VideoPlayerScroll.h"

#include "call/VideoPlayerComponent.h"
#include "call/VideoPlayerManager.h"
#include "VideoTestScene.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

// A bar 400 pixels wide from x = 200 to 600, at y = 100 above the bottom of the layout
// (y = 1180 from the top of the screen).
class VideoPlayerScrollTest : public VideoTestScene {
protected:
    VideoPlayerScrollTest() {
        engine::GameObject& bar = engine::GameObject::Create("Bar", engine::TransformKind::Rect);
        bar.GetRectTransform()->SetSizeDelta({400, 20});
        bar.GetRectTransform()->SetAnchoredPosition({400, 100});
        bar.AddComponent<engine::Image>();
        engine::GameObject& fill = bar.CreateChild("Fill", engine::TransformKind::Rect);
        engine::GameObject& knob = bar.CreateChild("Knob", engine::TransformKind::Rect);
        knob.GetRectTransform()->SetAnchoredPosition({0, 4});
        engine::ConstructionScope scope;
        scroll = &bar.AddComponent<VideoPlayerScroll>();
        scroll->_fillImage = &fill.AddComponent<engine::Image>();
        scroll->_pointRect = knob.GetRectTransform();
    }
    ~VideoPlayerScrollTest() override { VideoPlayerManager::DestroyInstance(); }

    engine::PointerEventData At(float x) const {
        engine::PointerEventData data;
        data.position = {x, 1180};
        return data;
    }

    VideoPlayerScroll* scroll = nullptr;
};

TEST_F(VideoPlayerScrollTest, TouchingTheBarSeeksThereAndTheBarFollowsTheVideo) {
    VideoPlayerManager& manager = VideoPlayerManager::Instance();
    engine::VideoPlayer& player = *manager.GetGameObject().GetComponent<engine::VideoPlayer>();
    manager.PlayVideo(test_videos::CountingVideo().string());
    ASSERT_TRUE(StepUntil([&] { return manager.IsPlaying(); }));
    manager.Pause();

    engine::LogCapture log;
    VideoPlayerComponent::_displayedTime = 0.5f;
    scroll->OnPointerDown(At(300));
    EXPECT_THAT(log.Texts(), ElementsAre("SkipToPercent: 0.25, frame: 5", "Seek Frame: 5"));
    EXPECT_FLOAT_EQ(VideoPlayerComponent::_displayedTime, 3) << "a touch keeps the controls up";
    ASSERT_TRUE(StepUntil([&] { return player.Frame() == 5; }));
    EXPECT_FLOAT_EQ(scroll->_fillImage->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(scroll->_pointRect->AnchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(scroll->_pointRect->AnchoredPosition().y, 4);

    // Dragged past the right end, then let go left of the bar: kept to the bar.
    log.Clear();
    scroll->OnDrag(At(700));
    scroll->OnPointerUp(At(150));
    EXPECT_THAT(log.Texts(), ElementsAre("SkipToPercent: 1, frame: 20", "Seek Frame: 19", "SkipToPercent: 0, frame: 0",
                                         "Seek Frame: 0"));
    ASSERT_TRUE(StepUntil([&] { return player.Frame() == 0; }));
    Step();
    EXPECT_FLOAT_EQ(scroll->_fillImage->fillAmount, 0);
    EXPECT_FLOAT_EQ(scroll->_pointRect->AnchoredPosition().x, 0);
}

}  // namespace
