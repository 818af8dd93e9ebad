/*
 * Queues actions from any thread and runs them, in the order posted, on the thread that drains.
 */
#include "engine/core/MainThreadDispatcher.h"

#include "engine/core/Log.h"

#include <exception>

namespace engine {

void MainThreadDispatcher::Post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
}

int MainThreadDispatcher::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taken out whole so that actions run without the lock: one may Post without a deadlock,
        // and what it posts waits for the next Drain.
        batch.swap(queue_);
    }
    int ran = 0;
    for (auto& action : batch) {
        // Counted before it runs, so an action that throws counts too.
        ++ran;
        try {
            action();
        } catch (const std::exception& error) {
            log::Error("A main-thread action failed: {0}", error.what());
        } catch (...) {
            log::Error("A main-thread action failed with an unknown error");
        }
    }
    return ran;
}

std::size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace engine
