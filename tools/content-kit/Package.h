#pragma once
// Content packages: zip archives whose entries are paths below the data directory. Entries
// are stored (bundles, videos and pictures are compressed already) with a fixed time, so the
// same entries always give the same bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace contentkit {

struct PackageEntry {
    std::string name;  // relative path with "/"
    std::vector<std::uint8_t> bytes;
};

// Writes the archive to `file`; throws std::runtime_error naming the file on failure.
void WritePackage(const std::filesystem::path& file, const std::vector<PackageEntry>& entries);

// A version number for a file's bytes (a positive 31-bit hash), so a package that changes gets
// a new "fileVersion" and one that does not keeps it.
std::int64_t VersionOf(const std::vector<std::uint8_t>& bytes);

}  // namespace contentkit
