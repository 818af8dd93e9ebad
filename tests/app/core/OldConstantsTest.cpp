/*
 * Checks two folder paths as exact strings, trailing slash included, against the directory that
 * TestDataDirectory supplies.
 */
#include "core/OldConstants.h"

#include "support/TestDataDirectory.h"

#include <gtest/gtest.h>

namespace {

TEST(OldConstants, PreviousGenerationFoldersSitUnderDalboInTheDataDirectory) {
    TestDataDirectory dataDirectory;
    EXPECT_EQ(OldConstants::GetRootPath(), dataDirectory.Path().string() + "/dalbo/");
    EXPECT_EQ(OldConstants::GetDalboPath(), dataDirectory.Path().string() + "/dalbo/.dalboPhone/");
}

}  // namespace
