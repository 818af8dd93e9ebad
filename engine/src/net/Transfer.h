#pragma once
// One request on the wire: its libcurl easy handle and everything the transfer produces.
// libcurl's callbacks fill it on the network thread (or on the caller's thread for a blocking
// GET); the main thread takes what arrived with Take(). Every field shared between the two is
// under the mutex.
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::net::detail {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct RequestOptions {
    Method method = Method::Get;
    std::string url;
    int timeoutSeconds = 0;
    Headers headers;
    bool hasUpload = false;
    std::vector<std::uint8_t> upload;
    std::string contentType;
    // Streaming: the body goes through the block queue (with back-pressure), else into memory.
    bool streaming = false;
    std::size_t maxQueuedBytes = kDefaultMaxQueuedBytes;
    // Size of the blocks the main thread takes: the receiver's buffer, when it has one.
    std::size_t blockBytes = 256 * 1024;
    // Keep the body of an answer with status 400 or above (the blocking GET does).
    bool keepErrorBody = false;
};

// The final answer's status and headers, known once its body starts or the transfer ends.
struct ResponseHead {
    long code = 0;
    std::string statusLine;
    Headers headers;
    std::int64_t contentLength = -1;
};

struct Outcome {
    bool networkError = false;
    bool httpError = false;
    std::string error;
};

// What the main thread takes in one frame.
struct Taken {
    std::optional<ResponseHead> head;  // set once, by the first Take after it is known
    std::deque<std::vector<std::uint8_t>> blocks;  // still counted as held until Handed
    std::optional<Outcome> outcome;    // set when the transfer has ended and every block is taken
    std::vector<std::uint8_t> body;    // the in-memory body, with the outcome
};

// The bytes curl hands to a write callback at most, for a streaming transfer.
inline constexpr long kReceiveChunkBytes = 128 * 1024;

// "http://host/x y" and the like are refused; answers the address libcurl should use, or sets
// `error` to the engine's text.
std::optional<std::string> CheckUrl(const std::string& url, std::string& error);

class Transfer {
public:
    // `options.url` must have passed CheckUrl. Sets up the easy handle; answers nothing and sets
    // `error` when libcurl refuses an option.
    static std::shared_ptr<Transfer> Create(RequestOptions options, std::string& error);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* Easy() const { return easy_; }

    // Thread of the transfer: it ended with `code`.
    void Finish(CURLcode code);
    // Thread of the transfer: it ended without libcurl's verdict (the network thread stopped).
    void FinishWith(std::string error);

    // Main thread: what arrived since the last Take.
    Taken Take();
    // Main thread: `bytes` of the taken blocks reached the receiver. Answers true when the
    // transfer was paused and now has room again: the caller has the network thread resume it.
    bool Handed(std::size_t bytes);
    // Any thread: from now on the callbacks fail the transfer and deliver nothing.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

    std::uint64_t ReceivedBytes() const { return received_; }
    // Received and not yet handed to the receiver (queued or being delivered), now and at most.
    std::size_t HeldBytes() const;
    std::size_t PeakHeldBytes() const;

private:
    explicit Transfer(RequestOptions options);
    bool Configure(std::string& error);
    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    std::size_t Write(const char* data, std::size_t length);
    // Thread of the transfer: a line of an answer's head; its status line is kept.
    void StatusLine(std::string_view line);
    // With the mutex held: the head of the answer is complete.
    void HeadKnownLocked();

    const RequestOptions options_;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    std::atomic<bool> cancelled_ = false;
    std::atomic<std::uint64_t> received_ = 0;

    // Thread of the transfer only.
    std::string statusLine_;
    bool bodyStarted_ = false;
    bool discardBody_ = false;

    mutable std::mutex mutex_;
    std::optional<ResponseHead> head_;
    bool headTaken_ = false;
    std::deque<std::vector<std::uint8_t>> blocks_;
    std::size_t held_ = 0;
    std::size_t peakHeld_ = 0;
    bool paused_ = false;
    std::vector<std::uint8_t> body_;
    std::optional<Outcome> outcome_;
};

}  // namespace engine::net::detail
