#pragma once
// Identity, inputs and received body of one request: the object through which observers see a
// request, and the arguments of the two request events. Main thread only.
#include "network/C2S.h"
#include "network/WebStatusCode.h"
#include "network/WebUri.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VxNetwork {

// Request header names and values, set in this order; empty for none.
using WebHeaders = std::vector<std::pair<std::string, std::string>>;

class WebRequestState {
public:
    C2S seqId = kNoProtocolId;
    // The caller's primary id; -1 when the caller gave none.
    std::int32_t id = -1;
    WebUri uri;
    // The body when it is held in memory; none when it is written to a file, before
    // completion, and after a failed request.
    std::optional<std::vector<std::uint8_t>> bytes;
    // The file that receives the body; empty means the body is held in memory.
    std::string filePath;

    // `bytes` as UTF-8 text; "" without bytes.
    std::string Text() const;
    const std::optional<std::vector<std::uint8_t>>& Bytes() const { return bytes; }
    // Drops `bytes`.
    void Cancel() { bytes.reset(); }
};

// Completion of a request: its status and, on failure, the transport's error text.
struct ResultArgs {
    ResultArgs(WebStatusCode statusCode, std::optional<std::string> exception)
        : statusCode(statusCode), exception(std::move(exception)) {}
    WebStatusCode statusCode;
    std::optional<std::string> exception;  // none on success
};

// Progress of a request. contentLength is the estimated total; 0 while it is not known.
struct ProgressArgs {
    ProgressArgs(float progress, std::int64_t bytesProcessed, std::int64_t contentLength)
        : progress(progress), bytesProcessed(bytesProcessed), contentLength(contentLength) {}
    float progress;  // 0 to 1
    std::int64_t bytesProcessed;
    std::int64_t contentLength;
};

// The total a download is heading for, from its progress and the bytes received: received /
// progress, or 0 while the progress is 0.
inline std::int64_t EstimateContentLength(float progress, std::int64_t received) {
    return progress != 0 ? static_cast<std::int64_t>(static_cast<double>(received) / progress) : 0;
}

}  // namespace VxNetwork
