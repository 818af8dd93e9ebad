/*
 * Copies the body byte for byte, without checking its encoding.
 */
#include "network/WebRequestState.h"

namespace VxNetwork {

std::string WebRequestState::Text() const {
    if (!bytes) return {};
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace VxNetwork
