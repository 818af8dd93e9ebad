#pragma once
// The terms and the privacy answers: the server's status and the text to show.
#include "network/models/JsonResult.h"

#include <optional>
#include <string>

namespace VxNetwork {

struct AgreementInfoResult {
    std::string type;
    // Line breaks and tabs may arrive as the two-character sequences \r, \n and \t; the screens
    // turn them into the characters before display.
    std::string body;

    bool operator==(const AgreementInfoResult&) const = default;
};

struct AgreementInfo {
    JSON_RESULT status = JSON_RESULT::OK;
    // None when the answer carried no usable "result".
    std::optional<AgreementInfoResult> result;

    bool operator==(const AgreementInfo&) const = default;
};

}  // namespace VxNetwork
