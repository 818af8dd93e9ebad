#pragma once
// A cpp-httplib server on a free loopback port for the request tests, serving:
//   /text              "hello dalbo"
//   /missing           404 with a body
//   /file/N            N pattern bytes with a length header
//   /chunked/N         N pattern bytes, chunked, without a length header
//   /held/N            N pattern bytes with a length header: the first 1000 at once, the rest
//                      once Release() is called
//   /slow              answers only once Release() is called
//   /echo              the method, the content type, header X-Test and the body, one a line
// Answers that wait are let go when the server stops.
#include <httplib.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace webtest {

inline std::uint8_t PatternByte(std::size_t index) { return static_cast<std::uint8_t>((index * 31 + 7) & 0xFF); }

inline std::string Pattern(std::size_t size, std::size_t from = 0) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(PatternByte(from + i));
    return bytes;
}

class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello dalbo", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/plain");
        });
        server_.Get(R"(/file/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(Pattern(std::stoul(req.matches[1])), "application/octet-stream");
        });
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t size = std::stoul(req.matches[1]);
            res.set_chunked_content_provider("application/octet-stream",
                                              [size](std::size_t offset, httplib::DataSink& sink) {
                                                  const std::size_t n = std::min<std::size_t>(4096, size - offset);
                                                  const std::string part = Pattern(n, offset);
                                                  sink.write(part.data(), part.size());
                                                  if (offset + n == size) sink.done();
                                                  return true;
                                              });
        });
        server_.Get(R"(/held/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::size_t size = std::stoul(req.matches[1]);
            res.set_content_provider(size, "application/octet-stream",
                                     [this, size](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset >= 1000 && !WaitForRelease()) return false;
                                         const std::size_t n = offset < 1000 ? std::min<std::size_t>(1000, size)
                                                                             : size - offset;
                                         const std::string part = Pattern(n, offset);
                                         return sink.write(part.data(), part.size());
                                     });
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            WaitForRelease();
            res.set_content("late", "text/plain");
        });
        const auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "\n" + req.get_header_value("Content-Type") + "\n" +
                                req.get_header_value("X-Test") + "\n" + req.body,
                            "text/plain");
        };
        server_.Get("/echo", echo);
        server_.Post("/echo", echo);
        server_.Put("/echo", echo);
        server_.Delete("/echo", echo);

        // One request per connection: an idle kept-alive connection would hold stop() for seconds.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port for the test server");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }

    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Lets the waiting answers go on.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            releasedFlag_ = true;
        }
        released_.notify_all();
    }

private:
    // True once released; false when the server stops first.
    bool WaitForRelease() {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return releasedFlag_ || stopping_; });
        return releasedFlag_;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool releasedFlag_ = false;
    bool stopping_ = false;
};

}  // namespace webtest
