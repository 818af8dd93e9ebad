/*
 * Runs the program frame by frame until a quit, an interrupt, a script failure or the frame limit.
 * Input and script commands come first, so that the engine's frame can act on them; the draw list
 * is then rebuilt and drawn only when the redraw check asks for it. Screenshots are read after
 * drawing and before the frame is presented, and the wait for the next frame comes last. Failures
 * of the script or of a screenshot are collected in the exit code.
 */
#include "FrameLoop.h"

#include "Display.h"
#include "EngineScriptTarget.h"
#include "FramePacer.h"
#include "FrameTimeOverlay.h"
#include "RedrawCheck.h"
#include "ScriptDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/render/ScenePass.h"
#include "engine/ui/UiPass.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Saves `shot` as `file` (making its folder); false, logged, when it cannot.
bool Save(const engine::Screenshot& shot, const std::filesystem::path& file) {
    // A folder that could not be made is not reported here; SavePng then fails for want of it and
    // its reason is logged.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    std::string error;
    if (!shot.SavePng(file, error)) {
        engine::log::Error("The screenshot {0} was not written: {1}", file.string(), error);
        return false;
    }
    engine::log::Info("Screenshot written: {0}", file.string());
    return true;
}

}  // namespace

int RunFrameLoop(engine::Engine& engine, engine::DesktopScreen& screen, const HostOptions& options,
                 const std::atomic<bool>& interrupted, ScriptLog* scriptLog, StatusOverlayView* statusOverlay) {
    std::optional<ScriptDriver> script;
    std::vector<std::string> scriptShots;  // files for the frame drawn next
    std::optional<ScriptLog> ownScriptLog;
    std::optional<EngineScriptTarget> scriptTarget;
    if (options.script) {
        ParsedScript parsed = LoadScript(*options.script);
        if (!parsed.error.empty()) throw std::runtime_error(parsed.error);
        if (!scriptLog) scriptLog = &ownScriptLog.emplace();
        // The request only notes the file name. The picture is taken later in the same pass of the
        // loop, once the frame has been drawn.
        scriptTarget.emplace(engine, *scriptLog, [&scriptShots](const std::string& file) { scriptShots.push_back(file); },
                             &screen);
        script.emplace(std::move(parsed.commands), *scriptTarget);
    }

    const bool headless = options.headless || !DisplayExists(engine::ProcessEnvironment());
    Display display({headless, options.vsync, {screen.Width(), screen.Height()}});
    std::optional<ScreenSize> windowPixels;  // the window's size last seen, which the screen follows
    // Asks the display rather than the local flag, because a window that fails to open also leaves
    // it headless. Unpaced needs a frame limit too; without one a headless run would spin at full
    // speed.
    FramePacer pacer(display.Headless() && options.frames ? FramePacer::Mode::Unpaced : FramePacer::Mode::Paced);
    FrameTimeOverlay overlay;
    RedrawCheck redraw(options.alwaysDraw);
    engine::DrawList list;
    int exitCode = 0;
    long drawn = 0;
    long frame = 1;

    for (; !interrupted && !engine.QuitRequested() && (!options.frames || frame <= *options.frames); ++frame) {
        const double start = SteadySeconds();
        if (display.PumpEvents(engine.GetInputFeed()) == DesktopInput::Outcome::Quit) {
            engine.RequestQuit();
            break;
        }
        // A resized window (without a simulated screen) resizes the screen; the UI follows it.
        if (const std::optional<ScreenSize> pixels = display.WindowPixels(); pixels && !options.screenSize && pixels != windowPixels) {
            // windowPixels starts empty, so the first frame in a window adopts its size as well;
            // after that only a change does.
            windowPixels = pixels;
            screen.SetSize(pixels->width, pixels->height);
        }
        bool scriptFailed = false;
        if (script) {
            std::string error;
            if (!script->BeforeFrame(engine::Time::UnscaledSinceStart(), error)) {
                engine::log::Error("{0}", error);
                exitCode = 1;
                scriptFailed = true;
                // The screenshots asked for before the failing line are still taken.
                if (scriptShots.empty()) break;
            }
        }
        engine.Frame();

        list.Clear();
        engine::DrawScene(list);
        engine::DrawUi(list);  // over the scene, under the overlays
        if (statusOverlay)
            statusOverlay->AppendTo(list, engine::Time::UnscaledSinceStart(), screen.CanvasSize(), screen.SafeAreaInCanvas());
        if (options.showFrameTime) overlay.AppendTo(list);
        // Must come before NeedsDrawing, or an unchanged list could leave a window that lost its
        // picture without a new one.
        if (display.TakePictureLost()) redraw.Invalidate();
        const ScreenSize size{screen.Width(), screen.Height()};
        const bool draws = redraw.NeedsDrawing(list.Fingerprint(), size, !engine::Input::PointerEvents().empty());
        if (draws) {
            display.Draw(list, size);
            ++drawn;
        }

        // Counting starts at 1, so with N = 10 the frames 10, 20, 30 are saved. N is a divisor
        // here and must not be zero.
        const bool every = options.screenshotEvery && frame % options.screenshotEvery->frames == 0;
        if (every || !scriptShots.empty()) {
            // Gives the last frame drawn, so a pass that skipped drawing still saves the picture
            // that is current. One read serves both kinds of screenshot.
            const engine::Screenshot shot = display.ReadPixels();
            if (every && !Save(shot, std::filesystem::path(options.screenshotEvery->folder) /
                                         fmt::format("frame-{:06d}.png", frame)))
                exitCode = 1;
            for (const std::string& file : scriptShots)
                if (!Save(shot, file)) exitCode = 1;
            scriptShots.clear();
        }
        if (scriptFailed) break;
        if (draws) display.Present();
        // Recorded before the wait, so the overlay's work time covers drawing and presenting but
        // not the pause that keeps the rate.
        overlay.Record(SteadySeconds() - start, SteadySeconds());
        pacer.Wait(screen.TargetFrameRate());
    }
    // When the loop's condition ends it, frame is one past the last one run: with --frames 3 it
    // stands at 4 and 3 is reported.
    engine::log::Info("Frames drawn: {0} of {1}", drawn, frame - 1);

    if (script && exitCode == 0 && !script->Finished())
        engine::log::Warning("The run ended before the script did (at its line {0}): --frames or a quit came first",
                             script->CurrentLine());
    // ReadPixels is asked only if something was drawn; otherwise Save gets an empty picture and
    // its result decides the exit code.
    if (options.screenshot && !Save(drawn > 0 ? display.ReadPixels() : engine::Screenshot{}, *options.screenshot)) exitCode = 1;
    return exitCode;
}
