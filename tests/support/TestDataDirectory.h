#pragma once
// A fresh, empty data directory for one test: installed as the platform's persistent data
// directory (and the path cache of FileConstants cleared), removed again at the end.
#include "support/TempDirectory.h"

#include "core/FileConstants.h"
#include "engine/platform/Platform.h"

#include <filesystem>

class TestDataDirectory {
public:
    TestDataDirectory() { FileConstants::_applicationDataPath.clear(); }
    ~TestDataDirectory() { FileConstants::_applicationDataPath.clear(); }
    TestDataDirectory(const TestDataDirectory&) = delete;
    TestDataDirectory& operator=(const TestDataDirectory&) = delete;

    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    TempDirectory folder_{"dalbo-app-test"};
    engine::PlatformInstall<&engine::PlatformServices::persistentDataPath> installed_{folder_.Path()};
};
