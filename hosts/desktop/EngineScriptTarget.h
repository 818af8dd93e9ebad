#pragma once
// The scripted driver's commands acting on the running engine: objects are found by pattern
// (see ScriptDriver.h), presses become pointer 0 of the engine's input feed, back presses the
// back key, quit asks the engine to quit, wait-log reads the script log. Main thread only.
#include "ScriptDriver.h"
#include "ScriptLog.h"

#include "engine/core/Math.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Engine;
class GameObject;
class Screen;
}  // namespace engine

// The object's rectangle on screen (reference pixels, origin top-left). None for an object
// without a RectTransform.
std::optional<engine::Rect> ScreenRectOf(const engine::GameObject& object);

// The object's path from its root, the root's name first ("Canvas/Panel/Button").
std::string PathOf(const engine::GameObject& object);

class EngineScriptTarget final : public ScriptTarget {
public:
    using ScreenshotRequest = std::function<void(const std::string& file)>;

    // `screen` gives the pixel size of dump-tree's rectangles; without it they stay in
    // reference pixels.
    EngineScriptTarget(engine::Engine& engine, ScriptLog& log, ScreenshotRequest screenshot,
                       const engine::Screen* screen = nullptr)
        : engine_(engine), log_(log), screenshot_(std::move(screenshot)), screen_(screen) {}

    std::optional<engine::Vector2> Locate(const std::string& pattern, std::string& error) override;
    bool Exists(const std::string& pattern) override;
    void PointerDown(engine::Vector2 position) override;
    void PointerMove(engine::Vector2 position) override;
    void PointerUp(engine::Vector2 position) override;
    void Back() override;
    bool LogContains(const std::string& text) override { return log_.Contains(text); }
    void Screenshot(const std::string& file) override { screenshot_(file); }
    bool DumpTree(const std::string& file, std::string& error) override;
    void Quit() override;

private:
    std::optional<engine::Vector2> LocateAnywhere(const std::string& trailingPath, std::string& error);
    float PixelsPerUnit() const;

    engine::Engine& engine_;
    ScriptLog& log_;
    ScreenshotRequest screenshot_;
    const engine::Screen* screen_;
};
