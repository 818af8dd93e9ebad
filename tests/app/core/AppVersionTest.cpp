/*
 * Checks that three version numbers become dotted text in argument order, without padding.
 */
#include "core/AppVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(AppVersion, NameJoinsTheNumbersMajorFirst) {
    EXPECT_EQ(AppVersion(2, 3, 0).VersionName(), "2.3.0");
    EXPECT_EQ(AppVersion(10, 0, 12).VersionName(), "10.0.12");
}

}  // namespace
