#pragma once
// The network layer's constants.
#include <string>

namespace VxNetwork {

class WebConstants {
public:
    // The API server's base address: the build setting "server.base_url" (an absolute http URL
    // with host and port, no trailing slash); by default the local reference server on port 8000.
    static const std::string& GATE_DOMAIN();
    // Requests in flight at once.
    static constexpr int MAX_REQUEST = 5;
    // Time-out in seconds of every request whose body is held in memory.
    static constexpr int MAX_TIMEOUT = 120;

    // The time-out in-memory requests use: MAX_TIMEOUT unless a test has set a shorter one.
    static int RequestTimeout();
    // 0 restores MAX_TIMEOUT. Main thread only.
    static void SetRequestTimeoutForTesting(int seconds);
};

}  // namespace VxNetwork
