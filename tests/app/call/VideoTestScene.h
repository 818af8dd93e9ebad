#pragma once
// An engine on a fake clock for the video player's tests, with the helpers to wait for libmpv,
// which plays in real time: frames are stepped until a condition holds or a deadline passes.
#include "support/TestVideos.h"
#include "call/VideoPlayerManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RawImage.h"

#include <gtest/gtest.h>

#include <functional>

class VideoTestScene : public ::testing::Test {
protected:
    void Step(double seconds = 1.0 / 60) {
        clock.Advance(seconds);
        engine.Frame();
    }
    void Steps(int frames, double seconds = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) Step(seconds);
    }
    bool StepUntil(const std::function<bool()>& done) {
        return test_videos::StepUntil([this] { Step(); }, done);
    }

    // A screen of 800 x 1280 with the picture in it, both hidden, handed to the video player
    // after it was made, as the main screen hands over its song screen.
    struct VideoScreen {
        engine::GameObject* screen = nullptr;
        engine::GameObject* picture = nullptr;
    };
    static VideoScreen PlaceVideoScreen() {
        VideoScreen placed;
        {
            engine::ConstructionScope scope;
            placed.screen = &engine::GameObject::Create("Screen", engine::TransformKind::Rect);
            placed.screen->GetRectTransform()->SetSizeDelta({800, 1280});
            placed.picture = &placed.screen->CreateChild("Picture", engine::TransformKind::Rect);
            placed.picture->AddComponent<engine::RawImage>();
            placed.screen->SetActive(false);
            placed.picture->SetActive(false);
        }
        VideoPlayerManager& video = VideoPlayerManager::Instance();
        video._componentsObject = placed.screen;
        video._rawObject = placed.picture;
        return placed;
    }

    engine::FakeClock clock;
    engine::Engine engine{clock};
};
