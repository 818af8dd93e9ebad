#pragma once
// A three-part version number of a build.
#include <cstdint>
#include <string>

struct AppVersion {
    std::int32_t _major = 0;
    std::int32_t _minor = 0;
    std::int32_t _patch = 0;

    constexpr AppVersion(std::int32_t major, std::int32_t minor, std::int32_t patch)
        : _major(major), _minor(minor), _patch(patch) {}

    // The three numbers in decimal, major first, joined by "." (e.g. "2.3.0").
    std::string VersionName() const;

    bool operator==(const AppVersion&) const = default;
};
