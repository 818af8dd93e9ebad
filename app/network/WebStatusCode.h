#pragma once
// Outcome of a request as observers see it, and the HTTP methods a request can use.
#include <cstdint>
#include <string>

namespace VxNetwork {

enum class WebStatusCode : std::int32_t {
    OK = 1,               // the transfer finished without a network or HTTP error
    CANCELED = 0,         // the request was cancelled while it ran
    ERROR = -1,           // a network or HTTP error other than a time-out
    ERROR_PARAM = -2,     // declared; not produced
    TIMEOUT = -10000,     // the transport reported a time-out
    DISCONNECTED = -10001,   // declared; not produced
    CONNECT_FAILED = -10002, // declared; not produced
};

// The enumerator's name, or the decimal value for one without a name.
std::string ToString(WebStatusCode statusCode);

enum class RequestMethod : std::int32_t { GET = 0, POST = 1, DELETE = 2, PUT = 3 };

}  // namespace VxNetwork
