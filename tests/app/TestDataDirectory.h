#pragma once
// A fresh, empty data directory for one test: installed as the platform's persistent data
// directory (and the path cache of FileConstants cleared), removed again at the end.
#include "core/FileConstants.h"
#include "engine/platform/Platform.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

class TestDataDirectory {
public:
    TestDataDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dalbo-app-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary data directory");
        path_ = pattern;
        installed_.emplace(path_);
        FileConstants::_applicationDataPath.clear();
    }
    ~TestDataDirectory() {
        installed_.reset();
        FileConstants::_applicationDataPath.clear();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestDataDirectory(const TestDataDirectory&) = delete;
    TestDataDirectory& operator=(const TestDataDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::optional<engine::PlatformInstall<&engine::PlatformServices::persistentDataPath>> installed_;
};
