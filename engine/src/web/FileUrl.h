#pragma once
// Addresses a web view fetches without the network: "file://" addresses name a file on disk.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::web {

// The file a "file://" (or "file:/") address names ("%20" and the other escapes decoded; a query or fragment
// dropped), or none for any other address.
std::optional<std::filesystem::path> FilePathOfUrl(const std::string& url);

// The bytes of a file; none when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path);

// Whether `url` begins with "http://" or "https://" (letters in any case).
bool IsWebAddress(const std::string& url);

}  // namespace engine::web
