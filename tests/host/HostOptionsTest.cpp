#include "HostOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(HostOptions, UnderstandsEveryOption) {
    const HostOptionsResult parsed = ParseHostOptions({"--headless", "--frames", "12", "--data-dir", "/tmp/d",
                                                       "--config", "dalbo.conf", "--server", "http://10.0.0.2:8000",
                                                       "--set", "support.mail=a@b.c", "--call", "dalbo_0001"});
    ASSERT_EQ(parsed.error, "");
    const HostOptions& options = parsed.options;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 12);
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.configFile, "dalbo.conf");
    EXPECT_EQ(options.callContentsId, "dalbo_0001");
    using Setting = std::pair<std::string, std::string>;
    EXPECT_EQ(options.settings,
              (std::vector<Setting>{{"server.base_url", "http://10.0.0.2:8000"}, {"support.mail", "a@b.c"}}));
}

TEST(HostOptions, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames needs a positive whole number, not \"0\""},
        {{"--frames", "3x"}, "--frames needs a positive whole number, not \"3x\""},
        {{"--set", "novalue"}, "--set needs KEY=VALUE, not \"novalue\""},
        {{"--set", "=v"}, "--set needs KEY=VALUE, not \"=v\""},
        {{"--fullscreen"}, "unknown option \"--fullscreen\" (see --help)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseHostOptions(c.arguments).error, c.error) << c.arguments.front();
}

TEST(HostOptions, UsageNamesEveryOption) {
    const std::string usage = HostUsage("dalbo-phone");
    for (const char* option : {"--headless", "--frames", "--data-dir", "--server", "--config", "--set", "--call", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
