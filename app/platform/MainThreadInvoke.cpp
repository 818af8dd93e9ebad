/*
 * Holds one process-wide queue of callbacks behind a recursive mutex: Add appends from the calling
 * thread, and Update takes entries from the front until none are left. Awake keeps the host object
 * across scene loads, so that draining goes on.
 */
#include "platform/MainThreadInvoke.h"

#include <exception>

namespace VxUtil {
namespace {
const engine::ComponentRegistration<MainThreadInvoke> kRegistration("MainThreadInvoke", [](auto&) {});
}  // namespace

std::recursive_mutex& MainThreadInvoke::Lock() {
    // A function-local static is built on first use, so Add works even during start-up
    // initialisation.
    static std::recursive_mutex lock;
    return lock;
}

std::deque<InvokeAction>& MainThreadInvoke::Actions() {
    static std::deque<InvokeAction> actions;
    return actions;
}

void MainThreadInvoke::Add(std::function<void()> action, std::string name) {
    std::lock_guard lock(Lock());
    if (PROVIDE_STACK) engine::log::Info("MTI queued: {0}", name);
    Actions().push_back({std::move(action), std::move(name)});
}

void MainThreadInvoke::Awake() { engine::DontDestroyOnLoad(GetGameObject()); }

void MainThreadInvoke::Update() {
    std::lock_guard lock(Lock());
    auto& actions = Actions();
    while (!actions.empty()) {
        // The entry leaves the queue before it runs, so an action that throws is not tried again
        // next frame.
        InvokeAction entry = std::move(actions.front());
        actions.pop_front();
        if (PROVIDE_STACK) engine::log::Info("MTI dequeued: {0}", entry.name);
        try {
            entry.action();
        } catch (const std::exception& error) {
            engine::log::Error("MTI action {0} failed: {1}", entry.name, error.what());
            return;
        }
    }
}

}  // namespace VxUtil
