#pragma once
// Keyboard and pointer input of the current frame. The host feeds presses and pointer events as
// they arrive (InputFeed, main thread); the frame's input step makes them this frame's input,
// so GetKeyDown and PointerEvents answer the same all frame long and are empty again the next
// frame. The UI layer turns pointer events into presses, clicks and drags on controls.
#include "engine/core/Math.h"

#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

namespace engine {

enum class Key : std::uint8_t {
    Escape,  // also the platform's back key
    Return,
    Space,
};

// A mouse button or a finger. Positions are in the reference layout's pixels (800 x 1280 in
// portrait), origin at the top-left corner, y growing downwards.
struct PointerEvent {
    enum class Kind : std::uint8_t { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int id = 0;  // 0 for the mouse; a finger's number otherwise
    Vector2 position;
};

class Input {
public:
    // True during the frame in which `key` went down.
    static bool GetKeyDown(Key key);
    // This frame's pointer events in the order they arrived.
    static std::span<const PointerEvent> PointerEvents();
};

// The host's side: input collected between frames.
class InputFeed {
public:
    void PressKey(Key key) { pending_.insert(key); }
    void PointerDown(int id, Vector2 position) { pendingPointers_.push_back({PointerEvent::Kind::Down, id, position}); }
    void PointerMove(int id, Vector2 position) { pendingPointers_.push_back({PointerEvent::Kind::Move, id, position}); }
    void PointerUp(int id, Vector2 position) { pendingPointers_.push_back({PointerEvent::Kind::Up, id, position}); }
    // The pointer left the window or the system took it; no click follows.
    void PointerCancel(int id) { pendingPointers_.push_back({PointerEvent::Kind::Cancel, id, {}}); }

    // Input step: the pending input becomes this frame's input.
    void BeginFrame() {
        down_ = std::move(pending_);
        pending_.clear();
        pointers_ = std::move(pendingPointers_);
        pendingPointers_.clear();
    }
    bool IsDown(Key key) const { return down_.contains(key); }
    std::span<const PointerEvent> Pointers() const { return pointers_; }

private:
    std::unordered_set<Key> pending_;
    std::unordered_set<Key> down_;
    std::vector<PointerEvent> pendingPointers_;
    std::vector<PointerEvent> pointers_;
};

}  // namespace engine
