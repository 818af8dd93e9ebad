#pragma once
// The scripted driver's commands acting on the running engine: objects are found by path
// (GameObject::Find), taps become pointer 0 of the engine's input feed, back presses the back
// key, quit asks the engine to quit. Main thread only.
#include "ScriptDriver.h"

#include "engine/core/Math.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

// The object's rectangle on screen (reference pixels, origin top-left): the bounds of its
// RectTransform's four world corners, with world y up from the bottom of the 800 x 1280 layout.
// None for an object without a RectTransform.
std::optional<engine::Rect> ScreenRectOf(const engine::GameObject& object);

class EngineScriptTarget final : public ScriptTarget {
public:
    using ScreenshotRequest = std::function<void(const std::string& file)>;

    EngineScriptTarget(engine::Engine& engine, ScreenshotRequest screenshot)
        : engine_(engine), screenshot_(std::move(screenshot)) {}

    std::optional<engine::Vector2> Locate(const std::string& path, std::string& error) override;
    void PointerDown(engine::Vector2 position) override;
    void PointerUp(engine::Vector2 position) override;
    void Back() override;
    void Screenshot(const std::string& file) override { screenshot_(file); }
    void Quit() override;

private:
    engine::Engine& engine_;
    ScreenshotRequest screenshot_;
};
