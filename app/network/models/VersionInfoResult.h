#pragma once
// The server's version record and its nested records, field by field as the server's JSON
// keys and the "save/appData" file name them. A null text reads as empty; a missing nested
// record is empty.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VxNetwork {

struct Notice {
    std::string title;
    std::string message;

    bool operator==(const Notice&) const = default;
};

struct Event {
    std::int32_t id = 0;
    std::string title;
    std::string type;
    std::string value;
    std::int64_t modified_date = 0;
    std::string image;

    bool operator==(const Event&) const = default;
};

struct Resource {
    std::string file;
    std::string version;
    std::int64_t modified_data = 0;

    bool operator==(const Resource&) const = default;
};

struct VersionInfoResult {
    std::string lastVer;
    std::string url;
    std::string description;
    std::string force;
    std::optional<Notice> notice;
    std::vector<Event> events;
    std::string terms;
    std::string privacy;
    std::string bbs;
    std::string faq;
    std::optional<Resource> resource;
    std::string dcode;

    bool operator==(const VersionInfoResult&) const = default;
};

}  // namespace VxNetwork
