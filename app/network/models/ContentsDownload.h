#pragma once
// The result of a download answer: which request it answers and, for a body held in memory,
// the body. Every download of the application goes into a file, so data is none for them.
#include <cstdint>
#include <optional>
#include <vector>

namespace VxNetwork {

struct ContentsDownload {
    // The request's primary id.
    std::int32_t reqId = -1;
    std::optional<std::vector<std::uint8_t>> data;
};

}  // namespace VxNetwork
