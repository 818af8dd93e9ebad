/*
 * Runs argument lists through ParseHostOptions and compares the returned options, or the error
 * text, with exact expectations. Errors are compared as whole strings, so their wording is part of
 * what these tests hold fixed. Device names are read from DevicePresets() both for the refusal
 * text and for the usage check, so those two follow the preset table without edits here. The
 * remaining option names and values are written out by hand.
 */
#include "HostOptions.h"

#include "engine/core/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Joins the preset names in table order with engine::Alternatives, so the expected --device
// refusal grows with the table.
std::string DeviceNames() {
    std::vector<std::string> names;
    for (const DevicePreset& preset : DevicePresets()) names.emplace_back(preset.name);
    return engine::Alternatives(names);
}

TEST(HostOptions, UnderstandsEveryOption) {
    // Options with no value, one value and two values are mixed on purpose: --screenshot-every has
    // to consume both 30 and shots. Taking one too few would leave shots behind as a stray
    // argument, which is an error of its own.
    const HostOptionsResult parsed = ParseHostOptions({"--headless", "--frames", "12", "--data-dir", "/tmp/d",
                                                       "--config", "dalbo.conf", "--server", "http://10.0.0.2:8000",
                                                       "--set", "support.mail=a@b.c", "--call", "dalbo_0001",
                                                       "--screenshot", "last.png", "--screenshot-every", "30", "shots",
                                                       "--script", "demo.txt", "--template", "UI/Gallery", "--show-frame-time",
                                                       "--vsync", "--deny-permission", "CAMERA", "--deny-permission",
                                                       "android.permission.READ_PHONE_STATE", "--gate-colour", "blue"});
    // Stops the test on a refused command line, since the field checks below mean something only
    // after a clean parse.
    ASSERT_EQ(parsed.error, "");
    const HostOptions& options = parsed.options;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 12);
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.configFile, "dalbo.conf");
    EXPECT_EQ(options.callContentsId, "dalbo_0001");
    EXPECT_EQ(options.screenshot, "last.png");
    // An ASSERT, because the next two lines dereference the optional.
    ASSERT_TRUE(options.screenshotEvery);
    EXPECT_EQ(options.screenshotEvery->frames, 30);
    EXPECT_EQ(options.screenshotEvery->folder, "shots");
    EXPECT_EQ(options.script, "demo.txt");
    EXPECT_EQ(options.templateName, "UI/Gallery");
    EXPECT_TRUE(options.showFrameTime);
    EXPECT_TRUE(options.vsync);
    // A repeated --deny-permission adds to the list in command-line order, unlike --frames, where
    // the later value replaces the earlier. Both the short and the full permission name are
    // accepted, and each is kept as it was typed.
    EXPECT_EQ(options.deniedPermissions, (std::vector<std::string>{"CAMERA", "android.permission.READ_PHONE_STATE"}));
    // The colour word is stored as a number: blue comes third in the refusal text's list of red,
    // yellow or blue, and gives 2.
    EXPECT_EQ(options.gateColour, 2) << "the gate's blue";
    // Without the option the value stays empty instead of becoming a default number, so the caller
    // can tell a fixed colour from none.
    EXPECT_EQ(ParseHostOptions({}).options.gateColour, std::nullopt) << "random unless a test fixes it";
    using Setting = std::pair<std::string, std::string>;
    // --server is kept as an ordinary setting under server.base_url, in the same list as the --set
    // pairs. --set splits KEY=VALUE into the two halves of a pair.
    EXPECT_EQ(options.settings,
              (std::vector<Setting>{{"server.base_url", "http://10.0.0.2:8000"}, {"support.mail", "a@b.c"}}));
}

// Each row is parsed on its own and only its error is compared; what the options hold after a
// refusal is left open.
TEST(HostOptions, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // This ending is for text that does not have the form of two numbers around a lower-case x,
    // such as 1080, 1080x or 1080X2400.
    const std::string screen = " for --screen (expected WIDTHxHEIGHT in pixels, e.g. 1080x2400)";
    // This one is for text of the right form whose sides are out of range: 0x2400 reads as width 0
    // and height 2400, so it gets the range message and not the format message.
    const std::string sides = " for --screen (expected sides from 1 to 16384 pixels)";
    // Exactly four fields are needed: 0,90,0 has three, 0,90,0,0,0 has five and 0,,0,0 has an
    // empty one. Zero is a valid inset, but -1 is not.
    const std::string insets = " for --safe-area (expected LEFT,TOP,RIGHT,BOTTOM insets in whole pixels from 0, e.g. 0,90,0,0)";
    // A following option is not swallowed as a value, so --frames --headless reports a missing
    // value. A single dash does not count as an option there: -1 after --screenshot-every is taken
    // as its number and then refused, with both of its arguments quoted together.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "--headless"}, "--frames needs a value"},
        {{"--frames", "0"}, "bad value \"0\" for --frames (expected a positive whole number)"},
        {{"--frames", "3x"}, "bad value \"3x\" for --frames (expected a positive whole number)"},
        {{"--set", "novalue"}, "bad value \"novalue\" for --set (expected KEY=VALUE)"},
        {{"--set", "=v"}, "bad value \"=v\" for --set (expected KEY=VALUE)"},
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot-every", "10"}, "--screenshot-every needs N DIR (each its own argument)"},
        {{"--screenshot-every", "-1", "dir"},
         "bad value \"-1 dir\" for --screenshot-every (expected a positive whole number of frames and a folder)"},
        {{"--script"}, "--script needs a value"},
        {{"--template"}, "--template needs a value"},
        {{"--deny-permission", "MICROPHONE"},
         "bad value \"MICROPHONE\" for --deny-permission (expected READ_PHONE_STATE, READ_EXTERNAL_STORAGE, "
         "WRITE_EXTERNAL_STORAGE or CAMERA)"},
        {{"--screen", "1080"}, "bad value \"1080\"" + screen},
        {{"--screen", "1080x"}, "bad value \"1080x\"" + screen},
        {{"--screen", "x2400"}, "bad value \"x2400\"" + screen},
        {{"--screen", "1080X2400"}, "bad value \"1080X2400\"" + screen},
        {{"--screen", "0x2400"}, "bad value \"0x2400\"" + sides},
        {{"--screen", "1080x99999"}, "bad value \"1080x99999\"" + sides},
        {{"--safe-area", "0,90,0"}, "bad value \"0,90,0\"" + insets},
        {{"--safe-area", "0,90,0,0,0"}, "bad value \"0,90,0,0,0\"" + insets},
        {{"--safe-area", "0,-1,0,0"}, "bad value \"0,-1,0,0\"" + insets},
        {{"--safe-area", "0,,0,0"}, "bad value \"0,,0,0\"" + insets},
        {{"--device", "phone"}, "bad value \"phone\" for --device (expected " + DeviceNames() + ")"},
        {{"--gate-colour", "green"}, "bad value \"green\" for --gate-colour (expected red, yellow or blue)"},
    };
    // The failure message shows the first argument, so every row needs at least one.
    for (const Case& c : cases) EXPECT_EQ(ParseHostOptions(c.arguments).error, c.error) << c.arguments.front();
}

TEST(HostOptions, SimulatedScreensLaterOptionsWin) {
    struct Case {
        std::vector<std::string> arguments;
        // Empty means that no option fixed the value. For the insets this differs from
        // ScreenInsets{}, which is a value that was set and is zero on all sides.
        std::optional<ScreenSize> size;
        std::optional<engine::ScreenInsets> insets;
    };
    // A device sets both size and insets, while --screen and --safe-area each set one. So
    // phone-20x9-notch followed by --safe-area 0,0,0,0 keeps 1080x2400 but loses its 90 pixel
    // inset, and 640x480 followed by tablet-16x9 ends as 1440x2560.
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

TEST(HostOptions, HelpWinsOverMistakesAndLaterValuesWin) {
    // The unknown --fly comes first, yet help is still set, so a mistake must not end the search
    // for --help.
    EXPECT_TRUE(ParseHostOptions({"--fly", "--help"}).options.help);
    EXPECT_TRUE(ParseHostOptions({"-h"}).options.help);
    EXPECT_EQ(ParseHostOptions({"-h"}).error, "");
    // The --name=value and --name value forms are equivalent and can be mixed: frames is first 3,
    // then 5, and the last one stays.
    const HostOptionsResult parsed = ParseHostOptions({"--frames=3", "--frames", "5", "--call=dalbo_0002"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.frames, 5);
    EXPECT_EQ(parsed.options.callContentsId, "dalbo_0002");
}

TEST(HostOptions, UsageNamesEveryOption) {
    const std::string usage = HostUsage("dalbo-phone");
    // A new option is covered here only once its name is added to this list.
    for (const char* option : {"--headless", "--frames", "--data-dir", "--server", "--config", "--set", "--call",
                               "--screenshot", "--screenshot-every", "--script", "--template", "--show-frame-time", "--vsync", "--help",
                               "--screen", "--safe-area", "--device", "--always-draw", "--deny-permission", "--gate-colour"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    for (const DevicePreset& preset : DevicePresets()) EXPECT_NE(usage.find(preset.name), std::string::npos) << preset.name;
}

}  // namespace
