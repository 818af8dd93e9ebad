/*
 * Checks which addresses may leave the program and how they reach the opener. IsOpenable filters
 * by form alone, OpenURL on the desktop opener applies that filter and then starts a separate
 * program, and the free OpenURL passes an address to whichever opener is installed. The launch
 * tests put a small script in the opener's place and read back the arguments it received. Refusals
 * and failed starts have to return false and leave an error in the log.
 */
#include "support/TempDirectory.h"

#include "engine/core/Log.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/FakeUrlOpener.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

TEST(DesktopUrlOpenerTest, OnlyWebAndMailAddressesWithoutControlCharactersAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    // Schemes match in either case but only from the first character, so a leading space or an
    // "x-" prefix fails. http and https also need "//" and a host. A space is accepted in a path
    // or mail subject but not in a host, and a control character is refused wherever it stands.
    for (const Case& c : {
             Case{"http://example.com/a?b=c", true},
             Case{"HTTPS://example.com/", true},
             Case{"https://127.0.0.1:8080/store page#top", true},
             Case{"mailto:support@example.com?subject=%5B%5D", true},
             Case{"MailTo:support@example.com", true},
             Case{"market://details?id=com.example.dalbo", false},
             Case{"intent://scan/#Intent;scheme=zxing;package=com.example;end", false},
             Case{"file:///usr/bin/xterm", false},
             Case{"/usr/share/applications/x.desktop", false},
             Case{"--help", false},
             Case{"javascript:alert(1)", false},
             Case{"x-mailto:support@example.com", false},
             Case{"https+x://example.com/", false},
             Case{"http://example.com/\nsecond", false},
             Case{"mailto:a@example.com\tb", false},
             Case{"http:example.com", false},
             Case{"http://", false},
             Case{"http://exa mple.com/", false},
             Case{" http://example.com/", false},
             Case{"", false},
         })
        EXPECT_EQ(engine::DesktopUrlOpener::IsOpenable(c.url), c.openable) << c.url;
}

// The opener is a program of the test's that writes its arguments, one per line, into a file.
class DesktopUrlOpenerLaunchTest : public ::testing::Test {
protected:
    // The script writes the argument count and then the arguments to args.tmp, and renames that
    // file to args when it is complete. The waiting test looks only for args, so it cannot read a
    // half-written result.
    DesktopUrlOpenerLaunchTest() {
        WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + (temp / "args.tmp").string() + "\"\nmv \"" +
                               (temp / "args.tmp").string() + "\" \"" + result.string() + "\"\n");
        ::chmod(program.c_str(), 0700);
    }

    // The program runs detached: wait (bounded) for the file it leaves.
    std::string WaitForResult() const {
        // The bound turns an opener that never runs into a failed comparison instead of a hanging
        // test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(result) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return ReadFile(result);
    }

    // Declared first because both paths below are built from it.
    TempDirectory temp;
    std::filesystem::path program = temp / "opener";
    std::filesystem::path result = temp / "args";
};

TEST_F(DesktopUrlOpenerLaunchTest, TheAddressArrivesAsOneArgumentUntouchedByAShell) {
    engine::DesktopUrlOpener opener(program.string());
    // Holds a space, a command substitution, backquotes, quotes and a wildcard, each of which a
    // shell would split or expand.
    const std::string url = "mailto:a@example.com?subject=x y&body=$(touch pwned);`id`|'\"*";
    ASSERT_TRUE(opener.OpenURL(url));
    // The leading 1 is the script's argument count: the space in the subject did not split the
    // address.
    EXPECT_EQ(WaitForResult(), "1\n" + url + "\n");
    // A shell running the embedded touch would have left this file in the working directory, hence
    // the relative name.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(DesktopUrlOpenerLaunchTest, RefusedOrUnstartableAddressesAreLoggedAndNotOpened) {
    engine::LogCapture log;
    EXPECT_FALSE(engine::DesktopUrlOpener(program.string()).OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "only http, https and mailto addresses are opened"));

    // The address is fine in these two calls, but the opener is missing, once as a full path and
    // once as a name to look up.
    EXPECT_FALSE(engine::DesktopUrlOpener((temp / "missing").string()).OpenURL("https://example.com/"));
    EXPECT_FALSE(engine::DesktopUrlOpener("dalbo-no-such-opener").OpenURL("https://example.com/"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "dalbo-no-such-opener was not found; install xdg-utils"));
    EXPECT_FALSE(std::filesystem::exists(result));
}

TEST(OpenURLTest, GoesToTheInstalledOpenerAndFailsLoudlyWithoutOne) {
    engine::LogCapture log;
    using OpenerInstall = engine::PlatformInstall<&engine::PlatformServices::urlOpener>;
    {
        // Installing a null pointer makes sure no opener is present, whatever was there before;
        // the block ends this before the fake one goes in.
        const OpenerInstall none(nullptr);
        EXPECT_FALSE(engine::OpenURL("https://example.com/"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no URL opener is installed"));
    }
    engine::FakeUrlOpener fake;
    const OpenerInstall installed(&fake);
    EXPECT_TRUE(engine::OpenURL("https://example.com/"));
    EXPECT_EQ(fake.opened, std::vector<std::string>{"https://example.com/"});
}

}  // namespace
