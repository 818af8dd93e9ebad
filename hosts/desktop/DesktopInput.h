#pragma once
// Turns a window's SDL events into the engine's input: the left mouse button and fingers
// become pointer events in reference-layout pixels (mapped through the letterbox), Escape and
// the Android back key the back key (Key::Escape), Return and Space their keys. Mouse events
// that SDL makes up from touches are left out, so a finger counts once. Main thread only.
#include "engine/core/Input.h"
#include "engine/render/Letterbox.h"

#include <SDL_events.h>

#include <unordered_map>

// Where window coordinates land in the reference layout.
struct PointerMapping {
    engine::Letterbox letterbox;
    engine::Vector2 pixelsPerPoint{1, 1};  // output pixels per window coordinate
    engine::Vector2 windowSize;            // window coordinates, for SDL's 0..1 finger positions

    engine::Vector2 ToReference(engine::Vector2 windowPoint) const {
        return letterbox.ToReference(engine::Vector2::Scale(windowPoint, pixelsPerPoint));
    }
};

class DesktopInput {
public:
    enum class Outcome { Continue, Quit };

    // Feeds `event` to `feed`; Quit when the window (or the system) asks the program to end.
    Outcome Feed(const SDL_Event& event, const PointerMapping& mapping, engine::InputFeed& feed);

private:
    int FingerId(SDL_FingerID finger);

    bool mouseDown_ = false;
    std::unordered_map<SDL_FingerID, int> fingers_;  // pointer ids from 1; 0 is the mouse
};
