/*
 * Checks how names turn into paths under the data directory, and how that directory becomes known.
 * Each test makes a TestDataDirectory first and builds its expected strings from its Path(), so no
 * fixed location is assumed. Results are compared as whole strings, so a doubled or missing slash
 * counts as a difference.
 */
#include "core/FileConstants.h"

#include "support/TestDataDirectory.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(FileConstants, NamesResolveUnderTheDataDirectoryWithForwardSlashesOnly) {
    TestDataDirectory dataDirectory;
    const std::string root = dataDirectory.Path().string();
    struct Case {
        const char* name;
        std::string expected;
    };
    // The first two cases give one path because a separator goes in only when the name lacks a
    // leading "/". A leading "\" does not count as one, hence the double slash.
    const Case cases[] = {
        {"save/notification", root + "/save/notification"},
        {"/save/notification", root + "/save/notification"},
        {"save\\notification", root + "/save/notification"},
        // A leading "\" is not a root: the name stays inside the data directory.
        {"\\save\\sub\\file", root + "//save/sub/file"},
        {"", root + "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileConstants::GetPathForDocumentsFile(c.name), c.expected) << c.name;
        EXPECT_EQ(FileConstants::GetPathForDocumentsPath(c.name), c.expected) << c.name;
    }
}

TEST(FileConstants, CachePathAppendsTheUrlPathToTheCacheFolder) {
    TestDataDirectory dataDirectory;
    EXPECT_EQ(FileConstants::GetCachePath("/img/a.png"), dataDirectory.Path().string() + "/cache/img/a.png");
    EXPECT_EQ(FileConstants::GetCachePath(FileConstants::_resourceFile),
              dataDirectory.Path().string() + "/cache/assetbundle.zip");
}

TEST(FileConstants, InitPathTakesThePlatformDirectoryOnceAndLogsIt) {
    TestDataDirectory dataDirectory;
    engine::LogCapture log;
    FileConstants::InitPath();
    // The repeated call must add no second log line.
    FileConstants::InitPath();
    EXPECT_EQ(FileConstants::_applicationDataPath, dataDirectory.Path().string());
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"_applicationDataPath: " + dataDirectory.Path().string()});
}

}  // namespace
