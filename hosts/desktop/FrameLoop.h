#pragma once
// The host's frame loop. Each frame: the window's input (or the script's) is fed, the engine
// runs its frame, the draw list is made afresh (the 3D scene, the UI over it, the toasts and
// spinner of `statusOverlay` over that, the frame-time overlay on top), drawn and shown when it changed (RedrawCheck.h), saved where screenshots
// are asked for; then the loop waits
// for the next frame at the screen's target rate (headless with --frames: no waiting). It ends
// on an interrupt, the engine's quit request (window close, script quit) or after --frames;
// the caller then shuts the application down in order.
#include "HostOptions.h"
#include "ScriptLog.h"
#include "StatusOverlayView.h"

#include <atomic>

namespace engine {
class DesktopScreen;
class Engine;
}  // namespace engine

// The program's exit code: 0, or 1 when a script command or a screenshot failed (logged).
// Throws std::runtime_error when the script cannot be read or nothing can be drawn.
// Frames are drawn at the screen's size; in a window without --screen the screen follows the
// window's size in pixels. The script's wait-log reads `scriptLog` (made before the application
// started, so that its start-up lines count), else lines from the loop's start on.
int RunFrameLoop(engine::Engine& engine, engine::DesktopScreen& screen, const HostOptions& options,
                 const std::atomic<bool>& interrupted, ScriptLog* scriptLog = nullptr,
                 StatusOverlayView* statusOverlay = nullptr);
