/*
 * Fits a value into one path segment, handling dot-only values apart from the rest.
 */
#include "network/PathSegment.h"

#include "engine/net/Url.h"

namespace VxNetwork {

std::string EscapePathSegment(std::string_view value) {
    const bool onlyDots = !value.empty() && value.find_first_not_of('.') == std::string_view::npos;
    if (onlyDots) {
        std::string escaped;
        // Dots are unreserved, so ordinary escaping would keep them; here ".." becomes "%2E%2E".
        for (std::size_t i = 0; i < value.size(); ++i) escaped += "%2E";
        return escaped;
    }
    return engine::net::EscapeComponent(value);
}

}  // namespace VxNetwork
