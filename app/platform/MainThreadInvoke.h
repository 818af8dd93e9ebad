#pragma once
// Runs actions handed over from any thread on the main thread, in the next frame's update,
// in the order they were added.
//
// Add never touches the scene, so it is safe from any thread even before the host object
// exists; the root object creates the host at start-up so that the queue is drained.
//
// Beside the engine's MainThreadDispatcher (drained in the frame's network step, an action
// posted during a drain waits for the next frame, a throwing action is skipped) this queue is
// the application's own: it takes actions before there is an engine, names each for the log,
// runs in its host's Update, runs what an action adds in the same drain, and stops at the
// first action that throws.
#include "core/SingletonGameObject.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace VxUtil {

struct InvokeAction {
    std::function<void()> action;
    std::string name;
};

class MainThreadInvoke : public SingletonGameObject<MainThreadInvoke> {
public:
    // When on, every queued and every run action is logged with its name.
    static inline std::atomic<bool> PROVIDE_STACK{false};

    static void Add(std::function<void()> action, std::string name);

protected:
    void Awake() override;
    // Drains the queue. The actions run outside the lock, so producers never wait for them
    // (and an action may add more, which run in the same drain, or join a producer); an action
    // that throws ends the drain and the entries behind it run next frame, still first.
    void Update() override;

private:
    static std::mutex& Lock();
    static std::deque<InvokeAction>& Actions();
};

}  // namespace VxUtil
