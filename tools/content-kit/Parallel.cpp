/*
 * Shares numbered jobs between the calling thread and a pool through one atomic counter, and holds
 * the first exception back until all threads are done.
 */
#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace contentkit {

void RunParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex mutex;
    auto work = [&] {
        for (std::size_t index; !failed && (index = next++) < count;) {
            try {
                job(index);
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
                failed = true;
            }
        }
    };
    // The caller counts as a worker: 4 threads and 2 jobs start one extra thread, and 0 jobs start
    // none.
    const std::size_t workers = std::min<std::size_t>(std::max(1u, threads), count);
    std::vector<std::jthread> pool;
    for (std::size_t i = 1; i < workers; ++i) pool.emplace_back(work);
    work();
    // Destroying the jthreads joins them, so `failure` can be read without the lock afterwards.
    pool.clear();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace contentkit
