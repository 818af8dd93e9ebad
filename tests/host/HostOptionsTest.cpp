#include "HostOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(HostOptions, UnderstandsEveryOption) {
    const HostOptionsResult parsed = ParseHostOptions({"--headless", "--frames", "12", "--data-dir", "/tmp/d",
                                                       "--config", "dalbo.conf", "--server", "http://10.0.0.2:8000",
                                                       "--set", "support.mail=a@b.c", "--call", "dalbo_0001",
                                                       "--screenshot", "last.png", "--screenshot-every", "30", "shots",
                                                       "--script", "demo.txt", "--template", "UI/Gallery", "--show-frame-time",
                                                       "--vsync", "--deny-permission", "CAMERA", "--deny-permission",
                                                       "android.permission.READ_PHONE_STATE"});
    ASSERT_EQ(parsed.error, "");
    const HostOptions& options = parsed.options;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 12);
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.configFile, "dalbo.conf");
    EXPECT_EQ(options.callContentsId, "dalbo_0001");
    EXPECT_EQ(options.screenshot, "last.png");
    ASSERT_TRUE(options.screenshotEvery);
    EXPECT_EQ(options.screenshotEvery->frames, 30);
    EXPECT_EQ(options.screenshotEvery->folder, "shots");
    EXPECT_EQ(options.script, "demo.txt");
    EXPECT_EQ(options.templateName, "UI/Gallery");
    EXPECT_TRUE(options.showFrameTime);
    EXPECT_TRUE(options.vsync);
    EXPECT_EQ(options.deniedPermissions, (std::vector<std::string>{"CAMERA", "android.permission.READ_PHONE_STATE"}));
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
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot-every", "10"}, "--screenshot-every needs a number of frames and a folder"},
        {{"--screenshot-every", "-1", "dir"}, "--screenshot-every needs a positive whole number of frames, not \"-1\""},
        {{"--script"}, "--script needs a value"},
        {{"--template"}, "--template needs a value"},
        {{"--deny-permission", "MICROPHONE"},
         "--deny-permission takes READ_PHONE_STATE, READ_EXTERNAL_STORAGE, WRITE_EXTERNAL_STORAGE or CAMERA, not "
         "\"MICROPHONE\""},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseHostOptions(c.arguments).error, c.error) << c.arguments.front();
}

TEST(HostOptions, UsageNamesEveryOption) {
    const std::string usage = HostUsage("dalbo-phone");
    for (const char* option : {"--headless", "--frames", "--data-dir", "--server", "--config", "--set", "--call",
                               "--screenshot", "--screenshot-every", "--script", "--template", "--show-frame-time", "--vsync", "--deny-permission",
                               "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
