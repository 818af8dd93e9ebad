#pragma once
// The version answer: the server's status and the version record.
#include "network/models/JsonResult.h"
#include "network/models/VersionInfoResult.h"

#include <optional>

namespace VxNetwork {

struct VersionInfo {
    JSON_RESULT status = JSON_RESULT::OK;
    // None when the answer carried no usable "result".
    std::optional<VersionInfoResult> result;

    bool operator==(const VersionInfo&) const = default;
};

}  // namespace VxNetwork
