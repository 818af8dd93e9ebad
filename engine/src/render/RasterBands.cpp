/*
 * Shares the rows of a frame between worker threads and the caller. Run publishes a job under the
 * mutex and wakes the workers; everyone then draws bands from the atomic counter until none is
 * left. Run must not be called from two threads at once, since the job fields hold a single job.
 */
#include "render/RasterBands.h"

#include <algorithm>

namespace engine {
namespace {

// Four threads in all: enough for a phone-sized frame, few enough on a shared machine.
constexpr unsigned kThreads = 4;

}  // namespace

RasterBands::RasterBands() {
    // hardware_concurrency may answer 0, which becomes 1: no workers, and Run draws alone.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kThreads);
    for (unsigned i = 1; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

RasterBands::~RasterBands() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void RasterBands::TakeBands() {
    // A height of 100 gives the bands 0-32, 32-64, 64-96 and 96-100.
    for (int band = next_.fetch_add(1); band * kBandRows < height_; band = next_.fetch_add(1))
        (*job_)(band * kBandRows, std::min(height_, (band + 1) * kBandRows));
}

void RasterBands::Run(int height, const std::function<void(int, int)>& rows) {
    if (height <= 0) return;
    if (workers_.empty() || height <= kBandRows) {
        rows(0, height);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        job_ = &rows;
        height_ = height;
        next_ = 0;
        busy_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    TakeBands();
    std::unique_lock lock(mutex_);
    // Waits for each worker to check in, even one that got no band, so none still uses the job or
    // the counter when the next Run resets them.
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
}

void RasterBands::Work() {
    unsigned long long seen = 0;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            // The generation tells a new job from a spurious wake-up or one already drawn.
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        TakeBands();
        std::lock_guard lock(mutex_);
        if (--busy_ == 0) done_.notify_one();
    }
}

}  // namespace engine
