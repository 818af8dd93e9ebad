#pragma once
// Keyboard state of the current frame. The host feeds key presses as they arrive
// (InputFeed::PressKey, main thread); the frame's input step makes them this frame's state, so
// GetKeyDown answers the same all frame long and false again the next frame. Pointer input is
// handled by the UI layer through the input step's pump.
#include <cstdint>
#include <unordered_set>

namespace engine {

enum class Key : std::uint8_t {
    Escape,  // also the platform's back key
    Return,
    Space,
};

class Input {
public:
    // True during the frame in which `key` went down.
    static bool GetKeyDown(Key key);
};

// The host's side: presses collected between frames.
class InputFeed {
public:
    void PressKey(Key key) { pending_.insert(key); }

    // Input step: the pending presses become this frame's presses.
    void BeginFrame() {
        down_ = std::move(pending_);
        pending_.clear();
    }
    bool IsDown(Key key) const { return down_.contains(key); }

private:
    std::unordered_set<Key> pending_;
    std::unordered_set<Key> down_;
};

}  // namespace engine
