/*
 * Maps a status to its enumerator's name for display.
 */
#include "network/WebStatusCode.h"

namespace VxNetwork {

std::string ToString(WebStatusCode statusCode) {
    switch (statusCode) {
        case WebStatusCode::OK: return "OK";
        case WebStatusCode::CANCELED: return "CANCELED";
        case WebStatusCode::ERROR: return "ERROR";
        case WebStatusCode::ERROR_PARAM: return "ERROR_PARAM";
        case WebStatusCode::TIMEOUT: return "TIMEOUT";
        case WebStatusCode::DISCONNECTED: return "DISCONNECTED";
        case WebStatusCode::CONNECT_FAILED: return "CONNECT_FAILED";
    }
    // Reached only by a number that matches no enumerator, for instance one cast from an integer:
    // 7 comes out as "7".
    return std::to_string(static_cast<std::int32_t>(statusCode));
}

}  // namespace VxNetwork
