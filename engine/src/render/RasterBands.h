#pragma once
// Sets a frame's pixels on several threads: the canvas is cut into bands of rows that a few
// worker threads and the calling thread take in turn, each drawing every op clipped to its band.
// A pixel is worked out by the same ops in the same order whoever draws it, so the picture is
// the same as from one thread. The workers live as long as the renderer and sleep between frames.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class RasterBands {
public:
    static constexpr int kBandRows = 32;

    RasterBands();
    ~RasterBands();
    RasterBands(const RasterBands&) = delete;
    RasterBands& operator=(const RasterBands&) = delete;

    // Calls `rows(y0, y1)` for bands covering the rows [0, height), each once, in parallel;
    // returns when every band is done.
    void Run(int height, const std::function<void(int, int)>& rows);

private:
    void Work();
    void TakeBands();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int, int)>* job_ = nullptr;
    int height_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;
    unsigned long long generation_ = 0;
    bool stopping_ = false;
};

}  // namespace engine
