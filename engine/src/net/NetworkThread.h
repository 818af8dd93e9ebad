#pragma once
// The one thread that runs every asynchronous web request through a libcurl multi handle.
// Started by the first Add; Stop (or process end) aborts what still runs and joins it.
// Add, Resume and Abort are called from the main thread and wake the thread at once.
#include <memory>

namespace engine::net::detail {

class Transfer;

namespace network_thread {

void Add(std::shared_ptr<Transfer> transfer);
// The transfer paused for back-pressure and now has room.
void Resume(std::shared_ptr<Transfer> transfer);
// Takes the transfer off the wire; it delivers nothing more.
void Abort(std::shared_ptr<Transfer> transfer);
void Stop();

}  // namespace network_thread
}  // namespace engine::net::detail
