#pragma once
// One request as its sender describes it, with designated initializers naming what differs from
// the defaults: `{.seqId = C2S::C_THUMB_DOWNLOAD, .url = address, .primaryId = id, .filePath = file}`.
#include "network/C2S.h"
#include "network/WebRequestState.h"
#include "network/WebStatusCode.h"

#include <cstdint>
#include <optional>
#include <string>

namespace VxNetwork {

struct RequestOptions {
    // A protocol id, or kNoProtocolId for a request whose result goes to WebResponseDirectly.
    C2S seqId = kNoProtocolId;
    RequestMethod method = RequestMethod::GET;
    // None: the address set with WebManager::SetURL.
    std::optional<std::string> url{};
    // The caller's own id of the request, given back in the response; -1 for none.
    std::int32_t primaryId = -1;
    WebHeaders headers{};
    // The body of a POST or PUT.
    std::string parameter{};
    // The file that receives the body; empty keeps the body in memory.
    std::string filePath{};
    std::int32_t offset = 0;
};

}  // namespace VxNetwork
