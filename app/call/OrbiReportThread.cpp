/*
 * Queues callables under a mutex and runs them on one worker thread with the lock released, so a
 * report may itself call Post. The destructor raises the stop flag, wakes the worker and joins it;
 * the worker returns only once the queue is empty.
 */
#include "call/OrbiReportThread.h"

#include "engine/core/Log.h"

#include <exception>

OrbiReportThread::OrbiReportThread() : thread_([this] { Run(); }) {}

OrbiReportThread::~OrbiReportThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void OrbiReportThread::Post(std::function<void()> report) {
    {
        std::lock_guard lock(mutex_);
        reports_.push_back(std::move(report));
    }
    wake_.notify_one();
}

void OrbiReportThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !reports_.empty(); });
        if (reports_.empty()) return;  // stopping, and everything reported
        std::function<void()> report = std::move(reports_.front());
        reports_.pop_front();
        lock.unlock();
        // An exception that escaped the thread's function would end the program through
        // std::terminate.
        try {
            report();
        } catch (const std::exception& error) {
            engine::log::Error("A song player report failed: {0}", error.what());
        }
        lock.lock();
    }
}
