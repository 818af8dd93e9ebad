/*
 * Translates SDL events into pointer and key input for the engine. Feed takes one event at a time
 * and keeps the presses in progress between calls: whether the mouse button is down, and which
 * pointer id each finger holds. Moves and releases without a known press are dropped, so a
 * pointer's events start with a press and finish with one release or cancel.
 */
#include "DesktopInput.h"

#include <SDL_touch.h>

#include <algorithm>

using engine::Vector2;

// Gives a finger its number, adding it if it is new. With 1, 2 and 3 down, lifting 2 makes the
// next finger 2 again.
int DesktopInput::FingerId(SDL_FingerID finger) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    // The smallest number not in use, so ids stay small and are reused.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
    fingers_.emplace(finger, id);
    return id;
}

DesktopInput::Outcome DesktopInput::Feed(const SDL_Event& event, const PointerMapping& mapping, engine::InputFeed& feed) {
    const auto mouse = [&](int x, int y) { return mapping.ToReference({static_cast<float>(x), static_cast<float>(y)}); };
    const auto finger = [&](const SDL_TouchFingerEvent& touch) {
        // SDL gives touches as fractions of the window: 0.5 across a window 800 wide is 400, which
        // is then mapped like a mouse position.
        return mapping.ToReference(Vector2::Scale({touch.x, touch.y}, mapping.windowSize));
    };
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return Outcome::Quit;
        case SDL_KEYDOWN:
            // A held key repeats its down event; it counts as one press.
            if (event.key.repeat) break;
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    feed.PressKey(engine::Key::Escape);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    feed.PressKey(engine::Key::Return);
                    break;
                case SDLK_SPACE:
                    feed.PressKey(engine::Key::Space);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            feed.PointerDown(0, mouse(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Like a finger, the mouse is a pointer only while its button is held.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            feed.PointerMove(0, mouse(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // After a focus loss has cancelled the press, the late release finds mouseDown_ false
            // and is dropped.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            feed.PointerUp(0, mouse(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN:
            feed.PointerDown(FingerId(event.tfinger.fingerId), finger(event.tfinger));
            break;
        case SDL_FINGERMOTION:
            // Checked first because FingerId would register an unknown finger, such as one
            // cancelled by a focus loss, and move a pointer that was never pressed.
            if (fingers_.contains(event.tfinger.fingerId))
                feed.PointerMove(FingerId(event.tfinger.fingerId), finger(event.tfinger));
            break;
        case SDL_FINGERUP:
            if (auto it = fingers_.find(event.tfinger.fingerId); it != fingers_.end()) {
                feed.PointerUp(it->second, finger(event.tfinger));
                // Erased after the release is fed, which frees the id for the next finger.
                fingers_.erase(it);
            }
            break;
        case SDL_WINDOWEVENT:
            // Focus lost mid-press (another window, the system): the press ends without a click.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                if (mouseDown_) feed.PointerCancel(0);
                mouseDown_ = false;
                for (const auto& [key, id] : fingers_) feed.PointerCancel(id);
                fingers_.clear();
            }
            break;
        default:
            break;
    }
    return Outcome::Continue;
}
