/*
 * Serves a content tree over HTTP with cpp-httplib, with switchable faults for testing clients.
 * Start binds the port and runs the accept loop on a thread of its own; a pre-routing handler
 * passes requests to Impl::Answer, which applies the faults, finds the content and gives a body to
 * Send. Send settles status and ranges and lets the library pull the body on a serving thread. The
 * fault switches are shared under a mutex, and one stop signal is handed to the bodies and the
 * delay. A server runs once: after Stop it cannot be started again.
 */
#include "ContentServer.h"

#include "BaseAddress.h"
#include "ContentRoutes.h"
#include "ResponseBody.h"
#include "StopSignal.h"

#include "engine/core/Log.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace contentserver {
namespace {

using Clock = std::chrono::steady_clock;

// Enough for the application's five parallel downloads beside trickled test transfers.
constexpr int kServingThreads = 16;
// An idle kept-alive connection holds a serving thread (and Stop) at most this long.
constexpr time_t kKeepAliveSeconds = 2;

// A status that is not listed still gets a text, such as "418 Error".
const char* ReasonOf(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 410: return "Gone";
        case 416: return "Range Not Satisfiable";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "Error";
    }
}

std::string ErrorText(int status) { return std::to_string(status) + " " + ReasonOf(status) + "\n"; }

// An empty file gives an empty string, not nullopt, so it is answered with 200 and not 404.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The target as it can go into a log line: bytes that are not printable ASCII become %XX.
std::string LoggableTarget(std::string_view target) {
    std::string text;
    for (const char c : target) {
        const auto byte = static_cast<unsigned char>(c);
        // The blank is escaped too, since blanks separate the fields of the log line. A "%"
        // already in the target stays as it is.
        if (byte > 0x20 && byte < 0x7f) text.push_back(c);
        else text += fmt::format("%{0:02X}", byte);
    }
    return text;
}

// The one log line of a request.
struct RequestLine {
    std::string method;
    std::string target;
    Clock::time_point started;

    // The time runs to the moment of this call, so for a streamed body it includes the delay and
    // the transfer.
    void Write(int status, std::uint64_t bytes, std::string_view note = {}) const {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        engine::log::Info("{0} {1} {2} {3} bytes {4} ms{5}", method, target, status, bytes, ms, note);
    }
};

// The ranges of a Range header with both ends inside a body of `size` bytes ("-N" the last N
// bytes, "N-" from N to the end, an end past the body cut to it); false when one of them lies
// wholly outside.
bool ClampRanges(httplib::Ranges& ranges, std::uint64_t size) {
    // Signed, because the library marks a missing end of a range with -1.
    const auto last = static_cast<ssize_t>(size) - 1;
    for (auto& [first, end] : ranges) {
        // The last-N form, with N in end. For 1000 bytes, "-200" becomes 800..999 and "-5000"
        // becomes 0..999.
        if (first < 0) {
            if (end <= 0) return false;
            first = std::max<ssize_t>(0, last + 1 - end);
            end = last;
        } else {
            // For 1000 bytes, "1000-" is refused because the last offset is 999; "900-2000"
            // becomes 900..999 and "500-" becomes 500..999.
            if (first > last || (end >= 0 && end < first)) return false;
            end = end < 0 ? last : std::min(end, last);
        }
    }
    return true;
}

}  // namespace

// The state behind ContentServer, kept on the heap so that the handler and the thread can hold a
// reference to it.
struct ContentServer::Impl {
    explicit Impl(ContentTree contentTree) : tree(std::move(contentTree)) {}

    httplib::Server::HandlerResponse Answer(const httplib::Request& request, httplib::Response& response);
    std::unique_ptr<ResponseBody> ApiBody(const ContentTree::Entry& entry, const httplib::Request& request,
                                          ResponseBody::Pacing pacing) const;
    void Send(const httplib::Request& request, httplib::Response& response, int status, const std::string& contentType,
              std::unique_ptr<ResponseBody> body, const RequestLine& line);
    std::string ListeningAddress() const {
        const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
        return "http://" + shownHost + ":" + std::to_string(port);
    }

    // Constant, so serving threads read it without a lock.
    const ContentTree tree;
    StopSignal stop;
    mutable std::mutex faultsMutex;
    FaultSwitches faults;
    std::string host;
    int port = 0;
    bool started = false;
    // Atomic because the server's thread sets it while Start polls it.
    std::atomic<bool> listenEnded{false};
    httplib::Server server;
    std::thread thread;
};

// Handles every request itself: each way out returns Handled, so the library's own routing does
// not run. The order decides which answer wins: method, delay, status fault, then the tree.
httplib::Server::HandlerResponse ContentServer::Impl::Answer(const httplib::Request& request,
                                                             httplib::Response& response) {
    const RequestLine line{request.method, LoggableTarget(request.target), Clock::now()};
    // Comes before the fault switches, so they do not touch other methods. HTTP requires the Allow
    // header with a 405.
    if (request.method != "GET" && request.method != "HEAD") {
        response.set_header("Allow", "GET, HEAD");
        Send(request, response, 405, "text/plain", ResponseBody::FromText(ErrorText(405), {}, stop), line);
        return httplib::Server::HandlerResponse::Handled;
    }
    const std::string_view path = PathOfTarget(request.target);
    RequestFaults requestFaults;
    {
        // The lock covers only the copying, so a delayed or slow request does not hold up
        // SetFaults, and a request keeps the faults it began with.
        std::lock_guard lock(faultsMutex);
        requestFaults = FaultsFor(faults, path);
    }
    // The deadline counts from the request's start, so time already spent is part of the delay.
    if (requestFaults.delayMs > 0) stop.WaitUntil(line.started + std::chrono::milliseconds(requestFaults.delayMs));
    const ResponseBody::Pacing pacing{requestFaults.trickleBytesPerSecond, requestFaults.dropAfterBytes};

    // Decided before the tree is searched, so the set status also replaces a 404.
    if (requestFaults.status) {
        Send(request, response, *requestFaults.status, "text/plain",
             ResponseBody::FromText(ErrorText(*requestFaults.status), pacing, stop), line);
        return httplib::Server::HandlerResponse::Handled;
    }
    std::unique_ptr<ResponseBody> body;
    std::string contentType;
    if (const std::optional<ContentTree::Entry> entry = tree.Find(path)) {
        contentType = entry->contentType;
        // Replaces the body only for a path that the tree knows; an unknown one still gets its
        // 404.
        if (requestFaults.invalidJson) {
            body = ResponseBody::FromText(std::string(kInvalidJsonBody), pacing, stop);
            contentType = kJsonContentType;
        } else if (entry->isApiAnswer) {
            body = ApiBody(*entry, request, pacing);
        } else {
            body = ResponseBody::FromFile(entry->file, pacing, stop);
        }
    }
    // No body means that the path is unknown or that ApiBody could not open its file.
    if (body) {
        Send(request, response, 200, contentType, std::move(body), line);
    } else {
        Send(request, response, 404, "text/plain", ResponseBody::FromText(ErrorText(404), pacing, stop), line);
    }
    return httplib::Server::HandlerResponse::Handled;
}

std::unique_ptr<ResponseBody> ContentServer::Impl::ApiBody(const ContentTree::Entry& entry,
                                                           const httplib::Request& request,
                                                           ResponseBody::Pacing pacing) const {
    // Read and filled in anew for each request, because the base address depends on that request's
    // Host header.
    const std::optional<std::string> text = ReadWholeFile(entry.file);
    if (!text) return nullptr;
    const std::string base = BaseAddressFor(request.get_header_value("Host"), ListeningAddress());
    return ResponseBody::FromText(WithBaseAddress(*text, base), pacing, stop);
}

// Needs a body that is not null. The log line is written once, either here for answers without
// content or by the release callback when a stream ends.
void ContentServer::Impl::Send(const httplib::Request& request, httplib::Response& response, int status,
                               const std::string& contentType, std::unique_ptr<ResponseBody> body,
                               const RequestLine& line) {
    const std::uint64_t size = body->Size();
    // The library applies the request's ranges to the answer as they are, without holding them
    // to the body (0.11): they are made exact here first, and dropped for an error, which goes
    // out whole. The request is the library's own object, handed over as const.
    httplib::Ranges& ranges = const_cast<httplib::Ranges&>(request.ranges);
    if (status != 200) {
        ranges.clear();
    } else if (!ClampRanges(ranges, size)) {
        response.status = 416;
        response.set_header("Content-Range", "bytes */" + std::to_string(size));
        response.set_content("", "text/plain");
        line.Write(416, 0);
        return;
    }
    // A success is left to the library, which makes it 206 for a range request.
    if (status != 200) response.status = status;
    // Nothing is left to stream, so the line is logged here and not in the callback.
    if (size == 0) {
        response.set_content("", contentType);
        line.Write(status, 0);
        return;
    }
    // The library sets 206 only later, so the log works it out from the ranges.
    const int loggedStatus = status == 200 && !ranges.empty() ? 206 : status;
    const bool head = request.method == "HEAD";
    // Both callbacks hold the body, and the library keeps them in std::function, which needs
    // copyable captures; a unique_ptr would not do.
    std::shared_ptr<ResponseBody> shared(std::move(body));
    // The callbacks run after Send has returned, so they capture by value; a reference to line or
    // request could dangle.
    response.set_content_provider(
        size, contentType,
        [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return shared->SendNext(offset, length, sink.write);
        },
        [shared, line, loggedStatus, head](bool complete) {
            std::string_view note;
            // A HEAD request sends no body, so an incomplete transfer is normal there and gets no
            // note.
            if (shared->Dropped()) note = " (connection dropped by the drop-after switch)";
            else if (!complete && !head) note = " (cut short)";
            line.Write(loggedStatus, shared->SentBytes(), note);
        });
}

ContentServer::ContentServer(ContentTree tree) : impl_(std::make_unique<Impl>(std::move(tree))) {}

ContentServer::~ContentServer() { Stop(); }

// On failure error is set. A failed bind leaves started false, so the same object can try another
// port.
bool ContentServer::Start(const std::string& host, int port, std::string& error) {
    Impl& impl = *impl_;
    if (impl.started || impl.stop.Raised()) {
        error = "the content server was started or stopped before; make a new one";
        return false;
    }
    // Applies to the whole process. Without it, writing to a connection that the client has closed
    // could end the program.
    std::signal(SIGPIPE, SIG_IGN);
    // The library takes ownership of the queue and deletes it, hence the plain new.
    impl.server.new_task_queue = [] { return new httplib::ThreadPool(kServingThreads); };
    impl.server.set_keep_alive_timeout(kKeepAliveSeconds);
    // The library's default also sets SO_REUSEPORT, with which a second server could listen on
    // a port already in use and share its connections.
    impl.server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    impl.server.set_pre_routing_handler(
        [&impl](const httplib::Request& request, httplib::Response& response) { return impl.Answer(request, response); });
    // Port 0 lets the system pick a free one, whose number is returned. For a given port the
    // library reports only success, so the result is turned into the port or -1.
    const int bound = port == 0 ? impl.server.bind_to_any_port(host) : (impl.server.bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port) +
                ": the port is taken by another program, or the address is not one of this machine's "
                "(choose another port or address)";
        return false;
    }
    // Set before the thread starts, because serving threads read host and port through
    // ListeningAddress without a lock.
    impl.host = host;
    impl.port = bound;
    impl.started = true;
    // Start then waits until the loop is running, because the library's stop() has no effect
    // before that and a quick Stop would wait in join for good.
    impl.thread = std::thread([&impl] {
        impl.server.listen_after_bind();
        // Ends Start's wait when the accept loop returns before it was seen running.
        impl.listenEnded = true;
    });
    while (!impl.server.is_running() && !impl.listenEnded) std::this_thread::yield();
    return true;
}

// The signal is raised first, for the delays and bodies that were given it; then the accept loop
// is stopped and joined. A repeated call, such as the destructor's after an explicit Stop, finds
// nothing to join. On a server that was not started it still makes a later Start fail.
void ContentServer::Stop() {
    Impl& impl = *impl_;
    impl.stop.Raise();
    if (!impl.started) return;
    impl.server.stop();
    if (impl.thread.joinable()) impl.thread.join();
}

int ContentServer::Port() const { return impl_->port; }

std::string ContentServer::ListeningAddress() const { return impl_->ListeningAddress(); }

// Takes effect for requests that read the switches after this; those under way keep their copy.
void ContentServer::SetFaults(FaultSwitches faults) {
    std::lock_guard lock(impl_->faultsMutex);
    impl_->faults = std::move(faults);
}

// Returns a copy, so the caller can use it without the lock.
FaultSwitches ContentServer::Faults() const {
    std::lock_guard lock(impl_->faultsMutex);
    return impl_->faults;
}

}  // namespace contentserver
