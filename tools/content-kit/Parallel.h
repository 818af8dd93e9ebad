#pragma once
// Runs the jobs 0..count-1 on up to `threads` threads and waits for all of them. The first
// exception a job throws is thrown again here once every thread has stopped; jobs not yet
// started then do not run.
#include <cstddef>
#include <functional>

namespace contentkit {

void RunParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job);

}  // namespace contentkit
