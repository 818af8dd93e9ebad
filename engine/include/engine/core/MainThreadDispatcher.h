#pragma once
// Hands work from other threads to the main thread. Post may be called from any thread; the
// engine drains the queue on the main thread in every frame's network step. Actions run in the
// order posted; an action posted while a drain runs (even from the main thread) runs in the
// next frame. An action that throws is logged as an error and the drain goes on with the next.
// Actions still queued when the engine is destroyed are dropped without running.
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainThreadDispatcher {
public:
    void Post(std::function<void()> action);

    // Main thread: runs every action posted before this call. Answers how many ran.
    int Drain();

    // Actions waiting for the next drain (any thread).
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace engine
