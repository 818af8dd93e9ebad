/*
 * Tests the script parser and the driver that plays its commands between frames. Script text is
 * parsed into commands with their line numbers, which the driver then runs against a recording
 * target, one BeforeFrame call per frame. The target keeps one string per frame, so a test
 * compares the whole timing of a script as a list. Parse errors and failed taps are checked by
 * their exact text.
 */
#include "ScriptDriver.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptParser, ReadsEveryCommand) {
    const ParsedScript parsed = ParseScript(
        "# open the menu\n"
        "\n"
        "tap /Canvas/Main Menu/Button\n"
        "  wait 30  \n"
        "wait 1.5s\r\n"
        "back\n"
        "screenshot shots/menu.png\n"
        "quit");
    ASSERT_EQ(parsed.error, "");
    // Fatal on a mismatch, because the checks below index up to c[5].
    ASSERT_EQ(parsed.commands.size(), 6u);
    const auto& c = parsed.commands;
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_EQ(c[0].argument, "/Canvas/Main Menu/Button");
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, Kind::WaitFrames);
    EXPECT_EQ(c[1].frames, 30);
    EXPECT_EQ(c[2].kind, Kind::WaitSeconds);
    EXPECT_DOUBLE_EQ(c[2].seconds, 1.5);
    EXPECT_EQ(c[3].kind, Kind::Back);
    EXPECT_EQ(c[4].kind, Kind::Screenshot);
    EXPECT_EQ(c[4].argument, "shots/menu.png");
    EXPECT_EQ(c[5].kind, Kind::Quit);
    EXPECT_EQ(c[5].line, 8);
}

// Frame counts must be whole, so 2.5 is refused without the s suffix, and command names are
// case-sensitive. An argument of spaces alone counts as missing.
TEST(ScriptParser, ErrorsNameTheLine) {
    struct Case {
        std::string script;
        std::string error;
    } const cases[] = {
        {"wait 1\njump 3", "line 2: unknown command \"jump\" (tap, wait, back, screenshot, quit)"},
        {"tap", "line 1: tap needs an object path"},
        {"# shots\nscreenshot   ", "line 2: screenshot needs a file name"},
        {"wait", "line 1: wait needs a positive number of frames (wait 30) or seconds (wait 1.5s), not \"\""},
        {"wait 0", "line 1: wait needs a positive number of frames (wait 30) or seconds (wait 1.5s), not \"0\""},
        {"wait 2.5", "line 1: wait needs a positive number of frames (wait 30) or seconds (wait 1.5s), not \"2.5\""},
        {"wait -1s", "line 1: wait needs a positive number of frames (wait 30) or seconds (wait 1.5s), not \"-1s\""},
        {"wait 3 frames", "line 1: wait needs a positive number of frames (wait 30) or seconds (wait 1.5s), not \"3 frames\""},
        {"\n\nback now", "line 3: back takes nothing after it, not \"now\""},
        {"quit 1", "line 1: quit takes nothing after it, not \"1\""},
        {"Tap Button", "line 1: unknown command \"Tap\" (tap, wait, back, screenshot, quit)"},
    };
    for (const Case& c : cases) {
        const ParsedScript parsed = ParseScript(c.script);
        EXPECT_EQ(parsed.error, c.error) << c.script;
        // One bad line discards the whole script: "wait 1" is valid in the first case, yet no
        // command is returned.
        EXPECT_TRUE(parsed.commands.empty()) << c.script;
    }
}

TEST(ScriptParser, AFileErrorNamesTheFile) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "bad-script.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadScript reads it.
    std::ofstream(file) << "wait 1\nwait x\n";
    EXPECT_EQ(LoadScript(file).error, "script " + file.string() + ", line 2: wait needs a positive number of frames "
                                      "(wait 30) or seconds (wait 1.5s), not \"x\"");
    EXPECT_EQ(LoadScript("/nonexistent/script.txt").error, "cannot read the script /nonexistent/script.txt");
}

// Records what the driver does, frame by frame.
class RecordingTarget final : public ScriptTarget {
public:
    std::optional<engine::Vector2> Locate(const std::string& path, std::string& error) override {
        if (path == "Button") return engine::Vector2{100, 200};
        error = "no active object has that path";
        return std::nullopt;
    }
    void PointerDown(engine::Vector2 p) override { Log("down " + Point(p)); }
    void PointerUp(engine::Vector2 p) override { Log("up " + Point(p)); }
    void Back() override { Log("back"); }
    void Screenshot(const std::string& file) override { Log("screenshot " + file); }
    void Quit() override { Log("quit"); }

    std::vector<std::string> frames;  // what happened before each frame, "" when nothing did

private:
    // Truncates to whole pixels so that a position logs as "100,200" and not with std::to_string's
    // six decimals.
    static std::string Point(engine::Vector2 p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
    // Appends to the current frame's entry, so the caller must add an entry to frames before each
    // BeforeFrame call; back() on an empty vector is undefined.
    void Log(const std::string& what) { frames.back() += (frames.back().empty() ? "" : "; ") + what; }
};

// Plays the script for at most the given number of frames and returns what was logged before each
// one. Frame n is given the time n * secondsPerFrame. A failure adds "failed" to its frame and
// ends the run, so the list can be shorter than asked.
std::vector<std::string> RunScript(const std::string& text, int frames, double secondsPerFrame = 0.1,
                             std::string* error = nullptr) {
    ParsedScript parsed = ParseScript(text);
    EXPECT_EQ(parsed.error, "");
    RecordingTarget target;
    ScriptDriver driver(std::move(parsed.commands), target);
    std::string failure;
    for (int frame = 0; frame < frames; ++frame) {
        target.frames.emplace_back();
        if (!driver.BeforeFrame(frame * secondsPerFrame, failure)) {
            target.frames.back() += "failed";
            break;
        }
    }
    if (error) *error = failure;
    return target.frames;
}

TEST(ScriptDriver, CommandsRunBeforeFramesUntilOneWaits) {
    using Frames = std::vector<std::string>;
    // With 0.1 s per frame, "wait 0.25s" holds at 0, 0.1 and 0.2 and lets go at 0.3, the fourth
    // entry. A tap holds the script until the next frame, where its release comes before the
    // following command: hence "up" and then "down" in one entry for two taps.
    struct Case {
        const char* name;
        std::string script;
        int frames;
        Frames expected;
    } const cases[] = {
        {"everything before the first frame", "back\nscreenshot a.png\nback", 2, {"back; screenshot a.png; back", ""}},
        {"a tap releases a frame later", "tap Button\nback", 3, {"down 100,200", "up 100,200; back", ""}},
        {"two taps in a row", "tap Button\ntap Button", 3, {"down 100,200", "up 100,200; down 100,200", "up 100,200"}},
        {"wait 2 lets two frames run", "back\nwait 2\nback", 4, {"back", "", "back", ""}},
        {"wait seconds on the engine's time", "wait 0.25s\nback", 5, {"", "", "", "back", ""}},
        {"quit ends the script", "quit\nback", 2, {"quit", ""}},
        {"an empty script does nothing", "# nothing\n", 1, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(RunScript(c.script, c.frames), c.expected) << c.name;
}

TEST(ScriptDriver, ATapOnAMissingObjectStopsTheScriptNamingTheLine) {
    std::string error;
    const auto frames = RunScript("wait 1\ntap Nowhere\nback", 4, 0.1, &error);
    // The wait takes up the first frame and the tap fails before the second, so "back" is never
    // reached and two of the four frames are recorded.
    EXPECT_EQ(frames, (std::vector<std::string>{"", "failed"}));
    EXPECT_EQ(error, "script line 2: cannot tap \"Nowhere\": no active object has that path");
}

TEST(ScriptDriver, FinishesAfterTheLastRelease) {
    ParsedScript parsed = ParseScript("tap Button");
    RecordingTarget target;
    ScriptDriver driver(std::move(parsed.commands), target);
    std::string error;
    target.frames.emplace_back();
    driver.BeforeFrame(0, error);
    // The only command has been started, but its release is still owed, so a caller that stopped
    // here would leave the pointer down.
    EXPECT_FALSE(driver.Finished());
    target.frames.emplace_back();
    driver.BeforeFrame(0.1, error);
    EXPECT_TRUE(driver.Finished());
}

}  // namespace
