#pragma once
// The source tree's built-in resources folder (DALBO_SOURCE_DIR is set by CTest).
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

inline std::filesystem::path SourceResourcesFolder() {
    const char* source = std::getenv("DALBO_SOURCE_DIR");
    if (!source) throw std::runtime_error("DALBO_SOURCE_DIR is not set; run the tests through ctest (./dalbo test)");
    return std::filesystem::path(source) / "resources";
}
