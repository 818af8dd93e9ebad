#pragma once
// The engine's loopback server with the routes of the request tests:
//   /text              "hello dalbo"
//   /missing           404 with a body
//   /file/N            N pattern bytes with a length header
//   /chunked/N         N pattern bytes, chunked, without a length header
//   /held/N            N pattern bytes with a length header: the first 1000 at once, the rest
//                      once Release() is called
//   /slow              answers only once Release() is called
//   /echo              the method, the content type, header X-Test and the body, one a line
// Answers that wait are let go when the server stops.
#include "support/LoopbackServer.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace webtest {

// `size` bytes of the engine tests' pattern, from position `from` on.
inline std::string Pattern(std::size_t size, std::size_t from = 0) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(engine::test::PatternByte(from + i));
    return bytes;
}

class RequestTestServer {
public:
    RequestTestServer() {
        httplib::Server& routes = server_.Routes();
        routes.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello dalbo", "text/plain");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/plain");
        });
        routes.Get(R"(/file/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(Pattern(std::stoul(req.matches[1])), "application/octet-stream");
        });
        routes.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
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
        routes.Get(R"(/held/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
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
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            WaitForRelease();
            res.set_content("late", "text/plain");
        });
        const auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "\n" + req.get_header_value("Content-Type") + "\n" +
                                req.get_header_value("X-Test") + "\n" + req.body,
                            "text/plain");
        };
        routes.Get("/echo", echo);
        routes.Post("/echo", echo);
        routes.Put("/echo", echo);
        routes.Delete("/echo", echo);
        server_.Start();
    }

    // The waiting answers give up before the server stops.
    ~RequestTestServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
    }

    std::string Url(const std::string& path) const { return server_.Url(path); }

    // Lets the waiting answers go on.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

private:
    // True once released; false when the server stops first.
    bool WaitForRelease() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return released_ || stopping_; });
        return released_;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    bool stopping_ = false;
    engine::test::LoopbackServer server_;  // last: stopped first, after the waiting answers are let go
};

}  // namespace webtest
