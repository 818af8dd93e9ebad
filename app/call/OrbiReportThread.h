#pragma once
// A thread of its own that runs handed-over reports one at a time, in the order they were
// handed over: how the desktop song player reports, as a device's player does from its thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class OrbiReportThread {
public:
    OrbiReportThread();
    // Runs the reports still queued, then ends the thread.
    ~OrbiReportThread();
    OrbiReportThread(const OrbiReportThread&) = delete;
    OrbiReportThread& operator=(const OrbiReportThread&) = delete;

    // Any thread.
    void Post(std::function<void()> report);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> reports_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is ready
};
