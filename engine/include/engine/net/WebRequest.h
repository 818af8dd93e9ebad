#pragma once
// The engine's HTTP client. One network thread (libcurl, started on first use) carries every
// request; what it receives is handed to the main thread and delivered in the frame's Network
// step, so every receiver callback and every state change seen through WebRequest happens on
// the main thread. A request needs a running engine to be delivered.
//
// A streaming download never grows in memory: while MaxQueuedBytes received bytes have not yet
// reached the receiver, the transfer pauses; it resumes as the frame hands them over.
//
// Error texts are the engine's own and stable:
//   time-out               "Request timeout"
//   Abort()                "Request aborted"
//   receiver said stop     "Request stopped by its receiver"
//   status 400 and above   the response's status line, e.g. "HTTP/1.1 404 Not Found"
//   refused connection     "Cannot connect to host 127.0.0.1:1"
//   unknown host           "Cannot resolve host example.invalid"
//   body cut short         "Connection to host 127.0.0.1:8000 closed before the whole body arrived"
//   bad address            "Malformed URL: ..." / "Unsupported URL scheme (http and https only): ..."
// No other text contains "timeout". Redirects are followed (http and https only).
//
// WebRequest is main-thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

enum class Method { Get, Post, Put, Delete, Head };

// Received bytes not yet handed to the receiver at which a streaming transfer pauses. Each frame
// hands over what is held and what arrives meanwhile, for up to about 12 ms; what is left waits
// for the next frame.
inline constexpr std::size_t kDefaultMaxQueuedBytes = std::size_t{8} << 20;

// A streaming receiver: the engine calls these on the main thread, in the frame's Network step.
// Only the body of a successful answer (status below 400) reaches it.
class DownloadReceiver {
public:
    // `buffer` is the receive buffer handed to the engine: every block given to ReceiveData is
    // at most its size and lies in it. With an empty buffer blocks come as they were received.
    explicit DownloadReceiver(std::vector<std::uint8_t> buffer = {}) : buffer_(std::move(buffer)) {}
    virtual ~DownloadReceiver() = default;
    DownloadReceiver(const DownloadReceiver&) = delete;
    DownloadReceiver& operator=(const DownloadReceiver&) = delete;

    // Once, before the first block: the body length the server announced, -1 when unknown.
    virtual void ReceiveContentLength(std::int64_t contentLength) { (void)contentLength; }
    // The next block of the body, in order. Returning false stops the transfer: the request
    // ends with a network error and no further callback.
    virtual bool ReceiveData(const std::uint8_t* data, int dataLength) = 0;
    // After the last block of a transfer that succeeded; not called on failure or abort.
    virtual void CompleteContent() {}
    // WebRequest::Progress() of a request with this receiver.
    virtual float GetProgress() const { return 0; }
    // WebRequest::Data() of a request with this receiver.
    virtual std::vector<std::uint8_t> GetData() const { return {}; }

private:
    friend class WebRequest;
    std::vector<std::uint8_t> buffer_;
};

class WebRequest {
public:
    WebRequest(Method method, std::string url);
    // Aborts a transfer still running; no receiver callback runs after this.
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Before Send. Whole seconds for the whole transfer; 0 (the default) means none.
    void SetTimeout(int seconds);
    // Sets (or replaces, names compared without case) a request header. A name or value with a
    // line break or NUL, or a name with ':' or blank, is refused with an error log.
    void SetRequestHeader(std::string_view name, std::string_view value);
    // The body to upload and its content type (sent as Content-Type unless empty).
    void SetUploadData(std::vector<std::uint8_t> bytes, std::string contentType);
    // A streaming receiver; without one the body is collected in memory (Data()).
    void SetReceiver(std::unique_ptr<DownloadReceiver> receiver);
    DownloadReceiver* Receiver() const;
    // Streaming: received bytes not yet handed to the receiver at which the transfer pauses.
    void SetMaxQueuedBytes(std::size_t bytes);

    // Starts the transfer; a second Send is ignored with a warning. A malformed or non-http(s)
    // URL, or no running engine, ends the request at once with a network error.
    void Send();
    // Stops the transfer now: done, network error, "Request aborted". No effect once done.
    void Abort();

    bool IsDone() const;
    // 0..1 of the download: the receiver's GetProgress() when streaming; in memory the received
    // share of the announced length (0 while unknown), 1 once done.
    float Progress() const;
    // Body bytes delivered so far.
    std::uint64_t DownloadedBytes() const;
    bool IsNetworkError() const;
    // The answer's status is 400 or above.
    bool IsHttpError() const;
    // The final answer's status; 0 before it or without one.
    long ResponseCode() const;
    // Empty on success.
    const std::string& Error() const;
    // The final answer's headers in arrival order; the last value of a name (without case), or
    // "" when absent.
    const std::vector<std::pair<std::string, std::string>>& ResponseHeaders() const;
    std::string GetResponseHeader(std::string_view name) const;
    // The body collected in memory (empty for an HTTP error), or the receiver's GetData().
    std::vector<std::uint8_t> Data() const;

    // Streaming: received bytes not yet handed to the receiver, now and at most.
    std::size_t QueuedBytes() const;
    std::size_t PeakQueuedBytes() const;

    Method GetMethod() const;
    const std::string& Url() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

struct BlockingResponse {
    long statusCode = 0;  // 0 when no answer arrived
    std::string body;     // kept whatever the status
    std::string error;    // as WebRequest::Error(); empty on success
};

// A GET on the calling thread that returns when the answer is complete (any thread; never
// touches the main-thread queue). timeoutSeconds 0 means none.
BlockingResponse BlockingGet(const std::string& url, int timeoutSeconds);

// Aborts every transfer still running (each ends with "Request aborted") and stops the network
// thread; the next Send starts it again. Also runs at process end.
void StopNetworkThread();

}  // namespace engine::net
