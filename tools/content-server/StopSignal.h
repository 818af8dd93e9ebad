#pragma once
// A one-way "stop now" shared by the serving threads: waits (a fault's delay, a trickle's
// pause) end early once it is raised. Thread-safe.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace contentserver {

class StopSignal {
public:
    void Raise() {
        {
            std::lock_guard lock(mutex_);
            raised_ = true;
        }
        changed_.notify_all();
    }
    bool Raised() const {
        std::lock_guard lock(mutex_);
        return raised_;
    }
    // Waits until `deadline`; false when the signal was raised first.
    bool WaitUntil(std::chrono::steady_clock::time_point deadline) const {
        std::unique_lock lock(mutex_);
        return !changed_.wait_until(lock, deadline, [this] { return raised_; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool raised_ = false;
};

}  // namespace contentserver
