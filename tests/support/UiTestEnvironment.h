#pragma once
// The world of one interface test: the application root in its first scene with a main canvas
// "MainCanvas" (as the main screen has it), the source tree's built-in resources, a fake clock
// stepped at 60 frames a second, and a finger that taps objects.
#include "support/AppTestEnvironment.h"
#include "support/SourceResources.h"
#include "core/DalboVx.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

class UiTestEnvironment : public AppTestEnvironment {
protected:
    static constexpr double kFrame = 1.0 / 60;

    UiTestEnvironment() {
        engine::SetBuiltinResourcesFolder(SourceResourcesFolder());
        engine_ = std::make_unique<engine::Engine>(clock);
        engine_->Scenes().RegisterBuilder("Main", [this](engine::Scene& scene) {
            engine::GameObject::Create("DalboVx", scene).AddComponent<DalboVx>();
            mainCanvas = &engine::GameObject::Create("MainCanvas", scene, engine::TransformKind::Rect);
            mainCanvas->AddComponent<engine::Canvas>();
        });
        engine_->Scenes().LoadScene("Main");
        Frame();
    }
    ~UiTestEnvironment() override {
        DalboVx::DestroyInstance();
        engine_.reset();
    }

    void Frame() {
        clock.Advance(kFrame);
        engine_->Frame();
    }
    void RunFor(double seconds) {
        for (int frames = static_cast<int>(std::ceil(seconds / kFrame)); frames > 0; --frames) Frame();
    }
    // A finger's tap on the object's centre, then the frame that handles it.
    void Tap(const engine::GameObject& object) {
        engine::Tap(engine_->GetInputFeed(), object);
        Frame();
    }
    void PointerDown(const engine::GameObject& object) {
        engine_->GetInputFeed().PointerDown(0, engine::ScreenRect(object).Center());
        Frame();
    }
    void PointerUp(const engine::GameObject& object) {
        engine_->GetInputFeed().PointerUp(0, engine::ScreenRect(object).Center());
        Frame();
    }
    static engine::GameObject& Child(const engine::GameObject& root, const std::string& path) {
        engine::GameObject* found = root.FindChild(path);
        if (!found) throw std::runtime_error("no " + path + " under " + root.Name());
        return *found;
    }
    static std::size_t OpenViews() {
        std::size_t open = 0;
        for (const auto& view : DalboVx::Instance().GetViews()) open += view ? 1 : 0;
        return open;
    }

    engine::DesktopScreen screen{800, 1280};
    engine::PlatformInstall<&engine::PlatformServices::screen> screenInstalled{&screen};
    engine::FakeClock clock;
    std::unique_ptr<engine::Engine> engine_;
    engine::GameObject* mainCanvas = nullptr;
};
