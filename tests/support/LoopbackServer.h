#pragma once
// An HTTP server on 127.0.0.1 at a free port, run on its own thread for one test. Routes are
// added through Routes() before Start().
#include <httplib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

namespace engine::test {

class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Routes() { return server_; }

    void Start() {
        // One request per connection: a kept-alive idle connection would hold stop() for the
        // server's keep-alive time-out.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0) << "no free loopback port";
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }

    std::string Url(std::string_view path) const { return "http://127.0.0.1:" + std::to_string(port_) + std::string(path); }
    int Port() const { return port_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// The byte at `position` of a generated body: no period that lines up with block sizes.
inline std::uint8_t PatternByte(std::uint64_t position) {
    return static_cast<std::uint8_t>((position ^ (position >> 9) ^ (position >> 17)) * 131u);
}

}  // namespace engine::test
