/*
 * Moves actions from a locked shared queue into a private batch and runs them on the thread that
 * calls Update. The queue and its lock are static, so entries wait there even while no host object
 * exists. Update swaps again after each batch until the queue is empty, which is how actions added
 * by actions run in the same pass.
 */
#include "platform/MainThreadInvoke.h"

#include <exception>
#include <iterator>

namespace VxUtil {
namespace {
const engine::ComponentRegistration<MainThreadInvoke> kRegistration("MainThreadInvoke", [](auto&) {});
}  // namespace

std::mutex& MainThreadInvoke::Lock() {
    // Made on first use, so Add works even from another static object's initialiser.
    static std::mutex lock;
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
    for (;;) {
        std::deque<InvokeAction> batch;
        {
            std::lock_guard lock(Lock());
            batch.swap(Actions());
        }
        if (batch.empty()) return;
        while (!batch.empty()) {
            InvokeAction entry = std::move(batch.front());
            batch.pop_front();
            if (PROVIDE_STACK) engine::log::Info("MTI dequeued: {0}", entry.name);
            try {
                entry.action();
            } catch (const std::exception& error) {
                engine::log::Error("MTI action {0} failed: {1}", entry.name, error.what());
                std::lock_guard lock(Lock());
                auto& actions = Actions();
                // The failed entry was already popped and is not retried. If A, B and C were
                // taken, B throws and D was added meanwhile, the queue becomes C, D.
                actions.insert(actions.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
                return;
            }
        }
    }
}

}  // namespace VxUtil
