// A service is in the platform's table exactly while its install lives, and installs of one
// member nest.
#include "engine/platform/FakeUrlOpener.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using engine::Platform;
using engine::PlatformInstall;
using engine::PlatformServices;
using OpenerInstall = PlatformInstall<&PlatformServices::urlOpener>;

TEST(PlatformInstall, AServiceLeavesTheTableWhenItsInstallGoes) {
    // The table is reached through Platform(), not a fixture, so the starting state is checked
    // first. With an opener already installed, null would be the wrong value to expect at the end.
    ASSERT_EQ(Platform().urlOpener, nullptr);
    {
        engine::FakeUrlOpener opener;
        // Declared after the opener so that it is destroyed first: the table entry goes while the
        // opener still exists.
        const OpenerInstall installed(&opener);
        EXPECT_EQ(Platform().urlOpener, &opener);
    }
    EXPECT_EQ(Platform().urlOpener, nullptr) << "nothing points at the opener that went";
}

TEST(PlatformInstall, NestedInstallsPutBackTheOneTheyReplaced) {
    engine::FakeUrlOpener outer, inner;
    const OpenerInstall outerInstalled(&outer);
    {
        const OpenerInstall innerInstalled(&inner);
        EXPECT_EQ(Platform().urlOpener, &inner);
        {
            // A null install nests like any other. It hides inner, and its end brings back inner,
            // not outer.
            const OpenerInstall none(nullptr);
            EXPECT_EQ(Platform().urlOpener, nullptr);
        }
        EXPECT_EQ(Platform().urlOpener, &inner);
    }
    EXPECT_EQ(Platform().urlOpener, &outer);
}

TEST(PlatformInstall, ValuesAreInstalledAndRestoredLikeServices) {
    // Copies are taken because the entries themselves change below; the end of the test compares
    // the restored values with these.
    const std::filesystem::path before = Platform().persistentDataPath;
    const std::optional<std::string> callBefore = Platform().launchCallContentsId;
    {
        const PlatformInstall<&PlatformServices::persistentDataPath> data("/data/app");
        const PlatformInstall<&PlatformServices::launchCallContentsId> call(std::string("c_1024"));
        EXPECT_EQ(Platform().persistentDataPath, "/data/app");
        EXPECT_EQ(Platform().launchCallContentsId, "c_1024");
    }
    EXPECT_EQ(Platform().persistentDataPath, before);
    EXPECT_EQ(Platform().launchCallContentsId, callBefore);
}

}  // namespace
