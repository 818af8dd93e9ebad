#include "call/VideoPlayerScroll.h"

#include "call/VideoPlayerComponent.h"
#include "call/VideoPlayerManager.h"
#include "VideoTestScene.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

// On a canvas, a bar 400 pixels wide from x = 200 to 600, at y = 100 above the bottom of the
// layout (y = 1180 from the top of the screen). Touched through the pointer input.
class VideoPlayerScrollTest : public VideoTestScene {
protected:
    VideoPlayerScrollTest() {
        engine::GameObject& canvas = engine::GameObject::Create("Canvas", engine::TransformKind::Rect);
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& bar = canvas.CreateChild("Bar", engine::TransformKind::Rect);
        bar.GetRectTransform()->SetSizeDelta({400, 20});
        bar.GetRectTransform()->SetAnchoredPosition({0, 100 - 640});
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

    static engine::Vector2 At(float x) { return {x, 1180}; }
    // The seeking lines (the video may meanwhile log reaching its end).
    std::vector<std::string> SeekLines() const {
        std::vector<std::string> lines;
        for (std::string& text : log.Texts())
            if (text.starts_with("SkipToPercent") || text.starts_with("Seek Frame")) lines.push_back(std::move(text));
        return lines;
    }
    engine::InputFeed& Input() { return engine.GetInputFeed(); }

    VideoPlayerScroll* scroll = nullptr;
    engine::LogCapture log;
};

TEST_F(VideoPlayerScrollTest, TouchingTheBarSeeksThereAndTheBarFollowsTheVideo) {
    VideoPlayerManager& manager = VideoPlayerManager::Instance();
    engine::VideoPlayer& player = *manager.GetGameObject().GetComponent<engine::VideoPlayer>();
    manager.PlayVideo(test_videos::CountingVideo().string());
    ASSERT_TRUE(StepUntil([&] { return manager.IsPlaying(); }));
    manager.Pause();

    log.Clear();
    VideoPlayerComponent::_displayedTime = 0.5f;
    Input().PointerDown(0, At(300));
    Step();
    EXPECT_THAT(SeekLines(), ElementsAre("SkipToPercent: 0.25, frame: 5", "Seek Frame: 5"));
    EXPECT_FLOAT_EQ(VideoPlayerComponent::_displayedTime, 3) << "a touch keeps the controls up";
    ASSERT_TRUE(StepUntil([&] { return player.Frame() == 5; }));
    EXPECT_FLOAT_EQ(scroll->_fillImage->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(scroll->_pointRect->AnchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(scroll->_pointRect->AnchoredPosition().y, 4);

    // Dragged past the right end (the first move only starts the drag), then let go left of the
    // bar (the last drag step and the release): kept to the bar.
    Input().PointerMove(0, At(320));
    Step();
    log.Clear();
    Input().PointerMove(0, At(700));
    Step();
    EXPECT_THAT(SeekLines(), ElementsAre("SkipToPercent: 1, frame: 20", "Seek Frame: 19"));
    log.Clear();
    Input().PointerUp(0, At(150));
    Step();
    EXPECT_THAT(SeekLines(), ElementsAre("SkipToPercent: 0, frame: 0", "Seek Frame: 0", "SkipToPercent: 0, frame: 0",
                                         "Seek Frame: 0"));
    ASSERT_TRUE(StepUntil([&] { return player.Frame() == 0; }));
    Step();
    EXPECT_FLOAT_EQ(scroll->_fillImage->fillAmount, 0);
    EXPECT_FLOAT_EQ(scroll->_pointRect->AnchoredPosition().x, 0);
}

}  // namespace
