#pragma once
// Runs actions handed over from any thread on the main thread, in the next frame's update,
// in the order they were added.
//
// Add never touches the scene, so it is safe from any thread even before the host object
// exists; the root object creates the host at start-up so that the queue is drained.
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
    // Drains the queue. The lock is held while the actions run (it is re-entrant, so an action
    // may add more, which run in the same drain); an action that throws ends the drain and the
    // entries behind it run next frame.
    void Update() override;

private:
    static std::recursive_mutex& Lock();
    static std::deque<InvokeAction>& Actions();
};

}  // namespace VxUtil
