#pragma once
// The contents and the songs answers: the server's status, the contents and their categories.
#include "network/models/JsonResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VxNetwork {

struct Category {
    std::string id;
    std::string name;
    // "CALL" or "SONG" as the server sends it; the catalogue rejects other values.
    std::string type;
    std::string test;
    std::string colorImage;
    std::string downImage;
    // Ids of the category's contents, in the server's order.
    std::vector<std::string> contents;

    bool operator==(const Category&) const = default;
};

struct Content {
    std::string id;
    std::string name;
    std::string type;
    std::string test;
    std::string colorImage;
    std::string grayImage;
    std::string file;
    std::int64_t fileVersion = 0;
    std::int32_t size = 0;

    bool operator==(const Content&) const = default;
};

struct ContentsInfoResult {
    std::vector<Content> contents;
    std::vector<Category> category;

    bool operator==(const ContentsInfoResult&) const = default;
};

struct ContentsInfo {
    JSON_RESULT status = JSON_RESULT::OK;
    // None when the answer carried no usable "result".
    std::optional<ContentsInfoResult> result;

    bool operator==(const ContentsInfo&) const = default;
};

}  // namespace VxNetwork
