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
                                                       "android.permission.READ_PHONE_STATE", "--gate-colour", "blue"});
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
    EXPECT_EQ(options.gateColour, 2) << "the gate's blue";
    EXPECT_EQ(ParseHostOptions({}).options.gateColour, std::nullopt) << "random unless a test fixes it";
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
        {{"--screen", "1080"}, "--screen needs WIDTHxHEIGHT in pixels (e.g. 1080x2400), not \"1080\""},
        {{"--screen", "1080x"}, "--screen needs WIDTHxHEIGHT in pixels (e.g. 1080x2400), not \"1080x\""},
        {{"--screen", "x2400"}, "--screen needs WIDTHxHEIGHT in pixels (e.g. 1080x2400), not \"x2400\""},
        {{"--screen", "1080X2400"}, "--screen needs WIDTHxHEIGHT in pixels (e.g. 1080x2400), not \"1080X2400\""},
        {{"--screen", "0x2400"}, "--screen takes sides from 1 to 16384 pixels, not \"0x2400\""},
        {{"--screen", "1080x99999"}, "--screen takes sides from 1 to 16384 pixels, not \"1080x99999\""},
        {{"--safe-area", "0,90,0"}, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM insets in whole pixels from 0 (e.g. 0,90,0,0), not \"0,90,0\""},
        {{"--safe-area", "0,90,0,0,0"}, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM insets in whole pixels from 0 (e.g. 0,90,0,0), not \"0,90,0,0,0\""},
        {{"--safe-area", "0,-1,0,0"}, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM insets in whole pixels from 0 (e.g. 0,90,0,0), not \"0,-1,0,0\""},
        {{"--safe-area", "0,,0,0"}, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM insets in whole pixels from 0 (e.g. 0,90,0,0), not \"0,,0,0\""},
        {{"--device", "phone"}, "there is no device \"phone\" (see --help for the presets)"},
        {{"--gate-colour", "green"}, "--gate-colour takes red, yellow or blue, not \"green\""},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseHostOptions(c.arguments).error, c.error) << c.arguments.front();
}

TEST(HostOptions, SimulatedScreensLaterOptionsWin) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<ScreenSize> size;
        std::optional<engine::ScreenInsets> insets;
    };
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"--screen", "1080x2400"}, ScreenSize{1080, 2400}, std::nullopt},
        {{"--safe-area", "0,90,0,0"}, std::nullopt, engine::ScreenInsets{0, 90, 0, 0}},
        {{"--screen", "800x1280", "--safe-area", "12,34,56,78"}, ScreenSize{800, 1280}, engine::ScreenInsets{12, 34, 56, 78}},
        {{"--device", "phone-20x9-notch"}, ScreenSize{1080, 2400}, engine::ScreenInsets{0, 90, 0, 0}},
        {{"--device", "phone-20x9-notch", "--safe-area", "0,0,0,0"}, ScreenSize{1080, 2400}, engine::ScreenInsets{}},
        {{"--screen", "640x480", "--device", "tablet-16x9"}, ScreenSize{1440, 2560}, engine::ScreenInsets{}},
    };
    for (const Case& c : cases) {
        const HostOptionsResult parsed = ParseHostOptions(c.arguments);
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.screenSize, c.size);
        EXPECT_EQ(parsed.options.safeArea, c.insets);
    }
    EXPECT_TRUE(ParseHostOptions({"--always-draw"}).options.alwaysDraw);
    EXPECT_FALSE(ParseHostOptions({}).options.alwaysDraw);
}

TEST(HostOptions, UsageNamesEveryOption) {
    const std::string usage = HostUsage("dalbo-phone");
    for (const char* option : {"--headless", "--frames", "--data-dir", "--server", "--config", "--set", "--call",
                               "--screenshot", "--screenshot-every", "--script", "--template", "--show-frame-time", "--vsync", "--help",
                               "--screen", "--safe-area", "--device", "--always-draw", "--deny-permission", "--gate-colour"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    for (const DevicePreset& preset : DevicePresets()) EXPECT_NE(usage.find(preset.name), std::string::npos) << preset.name;
}

}  // namespace
