/*
 * Drives many transfers at once on a single background thread. Callers queue commands under the
 * mutex and wake the thread, which takes the whole queue, applies it, lets libcurl work, finishes
 * the transfers that ended and then sleeps in poll. The table of active transfers is local to that
 * thread, so it needs no lock. Stopping ends the loop with an aborted outcome for what is still
 * active.
 */
#include "NetworkThread.h"

#include "ErrorText.h"
#include "Transfer.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine::net::detail::network_thread {
namespace {

enum class CommandKind { Add, Resume, Abort };

struct Command {
    CommandKind kind;
    std::shared_ptr<Transfer> transfer;
};

class NetworkThread {
public:
    ~NetworkThread() { Stop(); }

    void Push(CommandKind kind, std::shared_ptr<Transfer> transfer) {
        std::lock_guard lock(mutex_);
        // A joinable thread means the loop was started and not yet joined, so the first Add after
        // a Stop creates both the multi handle and the thread again.
        if (!thread_.joinable()) {
            if (kind != CommandKind::Add) return;  // nothing runs that could be resumed or aborted
            multi_ = curl_multi_init();
            thread_ = std::thread([this] { Run(); });
        }
        commands_.push_back({kind, std::move(transfer)});
        // Called under the lock, so Stop cannot clean up the multi handle meanwhile. A wakeup sent
        // before the thread reaches poll is remembered and makes that poll return at once.
        curl_multi_wakeup(multi_);
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) return;
            stopping_ = true;
            curl_multi_wakeup(multi_);
        }
        // Joined without the lock, because Run needs the mutex to see the stopping flag.
        thread_.join();
        std::lock_guard lock(mutex_);
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
        stopping_ = false;
    }

private:
    void Run() {
        // The shared pointers keep each transfer, and so its easy handle and callback target,
        // alive while libcurl uses it.
        std::unordered_map<CURL*, std::shared_ptr<Transfer>> active;
        auto takeOff = [&](auto it) {
            // The handle leaves the multi before the erase, which may drop the last reference and
            // destroy it.
            curl_multi_remove_handle(multi_, it->first);
            return active.erase(it);
        };
        for (;;) {
            std::vector<Command> batch;
            bool stop = false;
            {
                std::lock_guard lock(mutex_);
                // Swapping keeps the lock short; the commands run without it, so callers can go on
                // queueing.
                batch.swap(commands_);
                stop = stopping_;
            }
            for (Command& command : batch) {
                CURL* easy = command.transfer->Easy();
                auto it = active.find(easy);
                switch (command.kind) {
                    case CommandKind::Add:
                        if (stop) {
                            command.transfer->FinishWith(std::string(kAbortedText));
                        } else if (!command.transfer->Cancelled()) {
                            if (curl_multi_add_handle(multi_, easy) == CURLM_OK)
                                active.emplace(easy, command.transfer);
                            else
                                command.transfer->FinishWith("Network error: the request could not be started");
                        }
                        break;
                    case CommandKind::Resume:
                        // A transfer may have ended before its command is handled, so Resume and
                        // Abort ignore handles that are no longer active.
                        if (it != active.end()) curl_easy_pause(easy, CURLPAUSE_CONT);
                        break;
                    case CommandKind::Abort:
                        if (it != active.end()) takeOff(it);
                        break;
                }
            }
            // Checked after the batch, so that requests still queued at the stop also receive an
            // outcome.
            if (stop) {
                for (auto it = active.begin(); it != active.end();) {
                    it->second->FinishWith(std::string(kAbortedText));
                    it = takeOff(it);
                }
                return;
            }

            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                CURL* easy = message->easy_handle;
                // Copied out now, because the message is no longer valid once its handle is
                // removed from the multi.
                CURLcode result = message->data.result;
                auto it = active.find(easy);
                if (it == active.end()) continue;
                // Finish reads status and host from the easy handle, so it comes before the
                // transfer is released.
                it->second->Finish(result);
                takeOff(it);
            }
            // Sleeps for up to 1000 ms, but returns early on socket activity or a wakeup.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    std::mutex mutex_;
    std::thread thread_;
    CURLM* multi_ = nullptr;
    std::vector<Command> commands_;
    bool stopping_ = false;
};

NetworkThread& Instance() {
    static NetworkThread thread;
    return thread;
}

}  // namespace

void Add(std::shared_ptr<Transfer> transfer) { Instance().Push(CommandKind::Add, std::move(transfer)); }
void Resume(std::shared_ptr<Transfer> transfer) { Instance().Push(CommandKind::Resume, std::move(transfer)); }
void Abort(std::shared_ptr<Transfer> transfer) { Instance().Push(CommandKind::Abort, std::move(transfer)); }
void Stop() { Instance().Stop(); }

}  // namespace engine::net::detail::network_thread
