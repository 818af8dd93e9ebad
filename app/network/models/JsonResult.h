#pragma once
// The server's result code in the "status" key of every JSON answer.
#include <cstdint>

namespace VxNetwork {

enum class JSON_RESULT : std::int32_t { OK = 0, FAIL = 1 };

}  // namespace VxNetwork
