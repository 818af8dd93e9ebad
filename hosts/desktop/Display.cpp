/*
 * Opens a window to draw into, or falls back to an off-screen target when none is wanted or can be
 * had, and feeds the window's events to the engine's input. window_ is a plain pointer into the
 * target that target_ owns; it is null when headless, and the other methods go by that.
 */
#include "Display.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <stdexcept>
#include <utility>

bool DisplayExists(const engine::EnvironmentLookup& environment) {
    // A variable that is set but empty counts as no display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const auto value = environment(name); value && !value->empty()) return true;
    return false;
}

Display::Display(const Options& options) {
    if (!options.headless) {
        try {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
            // Set only after SDL_InitSubSystem succeeds, so that the catch block and the
            // destructor shut down only what was started.
            video_.started = true;
            // Touches are fed as fingers; no made-up mouse events from them on top.
            SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
            auto window = std::make_unique<engine::WindowTarget>(
                engine::WindowOptions{"DalboPhone", options.screen.width, options.screen.height, options.vsync});
            window_ = window.get();
            target_ = std::move(window);
            int width = 0, height = 0;
            SDL_GetWindowSize(window_->Window(), &width, &height);
            engine::log::Info("Window opened: {0} x {1} ({2})", width, height, SDL_GetCurrentVideoDriver());
        } catch (const std::exception& error) {
            engine::log::Warning("No window could be opened ({0}); drawing headless instead", error.what());
            // The window must go before the video subsystem it belongs to is shut down; window_
            // would dangle after this, so it is cleared too.
            target_.reset();
            window_ = nullptr;
            if (video_.started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
            video_.started = false;
        }
    }
    // Reached both when headless was asked for and when opening the window failed, so a target
    // exists from here on.
    if (!target_) {
        target_ = std::make_unique<engine::HeadlessTarget>(options.screen.width, options.screen.height);
        engine::log::Info("Drawing headless at {0} x {1}", options.screen.width, options.screen.height);
    }
    renderer_ = std::make_unique<engine::Renderer>();
}

std::optional<ScreenSize> Display::WindowPixels() const {
    if (!window_) return std::nullopt;
    ScreenSize size;
    window_->OutputSize(size.width, size.height);
    return size;
}

Display::Video::~Video() {
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Display::~Display() = default;

DesktopInput::Outcome Display::PumpEvents(engine::InputFeed& feed) {
    if (!window_) return DesktopInput::Outcome::Continue;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_->Window(), &width, &height);
    const PointerMapping mapping{window_->OutputLetterbox(), window_->PixelsPerPoint(),
                                 {static_cast<float>(width), static_cast<float>(height)}};
    DesktopInput::Outcome outcome = DesktopInput::Outcome::Continue;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Only noted here; TakePictureLost hands it on. The event still goes to the
                    // input below.
                    pictureLost_ = true;
                    break;
                default:
                    break;
            }
        }
        // A quit is remembered while the loop goes on, so the queue is emptied and a later event
        // cannot turn the outcome back to Continue.
        if (input_.Feed(event, mapping, feed) == DesktopInput::Outcome::Quit) outcome = DesktopInput::Outcome::Quit;
    }
    return outcome;
}

// Reading clears the flag, so several events before one call are reported as a single loss.
bool Display::TakePictureLost() { return std::exchange(pictureLost_, false); }
