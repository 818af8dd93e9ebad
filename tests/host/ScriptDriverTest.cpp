/*
 * Covers the path of a host script from text to actions: ParseScript turns lines into commands,
 * LoadScript adds the file name to errors, and ScriptDriver carries the commands out through a
 * ScriptTarget. The driver is called once before each frame with the current time, and runs
 * commands until one has to wait. RecordingTarget stands in for the engine and notes the actions
 * under the frame in which they happened, so timing is compared as plain lists of strings.
 */
#include "ScriptDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

using Kind = ScriptCommand::Kind;

// The text mixes a comment, a blank line, surrounding spaces, a CRLF ending and a last line
// without a newline; none of these may leak into an argument.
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
    ASSERT_EQ(parsed.commands.size(), 6u);
    const auto& c = parsed.commands;
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_EQ(c[0].argument, "/Canvas/Main Menu/Button");
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, Kind::WaitFrames);
    EXPECT_EQ(c[1].frames, 30);
    EXPECT_EQ(c[2].kind, Kind::WaitSeconds);
    // The trailing s is what separates seconds from frames: 30 is a frame count and 1.5s is a
    // time. That is also why a bare 2.5 is refused in the next test.
    EXPECT_DOUBLE_EQ(c[2].seconds, 1.5);
    EXPECT_EQ(c[3].kind, Kind::Back);
    EXPECT_EQ(c[4].kind, Kind::Screenshot);
    EXPECT_EQ(c[4].argument, "shots/menu.png");
    EXPECT_EQ(c[5].kind, Kind::Quit);
    EXPECT_EQ(c[5].line, 8);
}

TEST(ScriptParser, ErrorsNameTheLine) {
    struct Case {
        std::string script;
        // The part after "not" quotes the rest of the line as written, which is an empty string
        // when nothing followed the command.
        std::string error;
    } const cases[] = {
        {"wait 1\njump 3", "line 2: unknown command \"jump\" (tap, hold, drag, wait, wait-for, wait-log, back, screenshot, dump-tree, quit)"},
        {"tap", "line 1: tap needs an object path"},
        {"# shots\nscreenshot   ", "line 2: screenshot needs a file name"},
        {"wait", "line 1: wait needs a positive number of frames (wait 30) or seconds (wait 1.5s), not \"\""},
        {"wait 0", "line 1: wait needs a positive number of frames (wait 30) or seconds (wait 1.5s), not \"0\""},
        {"wait 2.5", "line 1: wait needs a positive number of frames (wait 30) or seconds (wait 1.5s), not \"2.5\""},
        {"wait -1s", "line 1: wait needs a positive number of frames (wait 30) or seconds (wait 1.5s), not \"-1s\""},
        {"wait 3 frames", "line 1: wait needs a positive number of frames (wait 30) or seconds (wait 1.5s), not \"3 frames\""},
        {"\n\nback now", "line 3: back takes nothing after it, not \"now\""},
        {"quit 1", "line 1: quit takes nothing after it, not \"1\""},
        {"Tap Button", "line 1: unknown command \"Tap\" (tap, hold, drag, wait, wait-for, wait-log, back, screenshot, dump-tree, quit)"},
        {"hold **/settingBtn", "line 1: hold needs an object path and seconds (hold **/settingBtn 1.5s), not \"**/settingBtn\""},
        {"hold 3s", "line 1: hold needs an object path and seconds (hold **/settingBtn 1.5s), not \"3s\""},
        {"hold **/Btn 0s", "line 1: hold needs an object path and seconds (hold **/settingBtn 1.5s), not \"**/Btn 0s\""},
        {"drag **/List 10", "line 1: drag needs an object path and two distances (drag **/List 0 -300), not \"**/List 10\""},
        {"drag **/List up 10", "line 1: drag needs an object path and two distances (drag **/List 0 -300), not \"**/List up 10\""},
        {"wait-for", "line 1: wait-for needs an object path (wait-for **/PopupCommon 5s)"},
        {"wait-log 5s", "line 1: wait-log needs seconds and a text (wait-log 5s Download complete), not \"5s\""},
        {"wait-log soon Ready", "line 1: wait-log needs seconds and a text (wait-log 5s Download complete), not \"soon Ready\""},
        {"dump-tree", "line 1: dump-tree needs a file name"},
    };
    for (const Case& c : cases) {
        const ParsedScript parsed = ParseScript(c.script);
        EXPECT_EQ(parsed.error, c.error) << c.script;
        // One bad line discards the whole script: in the first case the valid wait 1 is dropped
        // too, so half a script can never run.
        EXPECT_TRUE(parsed.commands.empty()) << c.script;
    }
}

// Object paths may contain spaces, so hold, drag and wait-for take their numbers from the end of
// the line. wait-log has its time first, because there the free text comes last and may contain
// numbers itself.
TEST(ScriptParser, ReadsTheGesturesAndWaitsWithTheirNumbers) {
    const ParsedScript parsed = ParseScript(
        "hold **/Main Canvas/settingBtn 1.5s\n"
        "drag **/List -20 300.5\n"
        "wait-for **/PopupCommon\n"
        "wait-for /Canvas/Popup Panel 2.5s\n"
        "wait-log 5s Download complete: 3 files\n"
        "dump-tree out/tree.json");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.commands.size(), 6u);
    const auto& c = parsed.commands;
    EXPECT_EQ(c[0].kind, Kind::Hold);
    EXPECT_EQ(c[0].argument, "**/Main Canvas/settingBtn");
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[1].kind, Kind::Drag);
    EXPECT_EQ(c[1].argument, "**/List");
    EXPECT_EQ(c[1].delta, (engine::Vector2{-20, 300.5f}));
    EXPECT_EQ(c[2].kind, Kind::WaitFor);
    EXPECT_EQ(c[2].argument, "**/PopupCommon");
    // Without a time, wait-for gives up after 10 seconds.
    EXPECT_DOUBLE_EQ(c[2].seconds, 10);
    EXPECT_EQ(c[3].argument, "/Canvas/Popup Panel");
    // The last word, 2.5s, is the time limit, and the remainder stays whole as the path, including
    // its space.
    EXPECT_DOUBLE_EQ(c[3].seconds, 2.5);
    EXPECT_EQ(c[4].kind, Kind::WaitLog);
    EXPECT_EQ(c[4].argument, "Download complete: 3 files");
    EXPECT_DOUBLE_EQ(c[4].seconds, 5);
    EXPECT_EQ(c[5].kind, Kind::DumpTree);
    EXPECT_EQ(c[5].argument, "out/tree.json");
}

TEST(ScriptParser, AFileErrorNamesTheFile) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "bad-script.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadScript reads it.
    std::ofstream(file) << "wait 1\nwait x\n";
    EXPECT_EQ(LoadScript(file).error, "script " + file.string() + ", line 2: wait needs a positive number of frames "
                                      "(wait 30) or seconds (wait 1.5s), not \"x\"");
    // A file that cannot be read has no line to name, so the message gives only the path.
    EXPECT_EQ(LoadScript("/nonexistent/script.txt").error, "cannot read the script /nonexistent/script.txt");
}

// Records what the driver does, frame by frame.
class RecordingTarget final : public ScriptTarget {
public:
    // "Button" is the only path that resolves, and its fixed point (100, 200) is the base of all
    // the coordinates expected below.
    std::optional<engine::Vector2> Locate(const std::string& path, std::string& error) override {
        if (path == "Button") return engine::Vector2{100, 200};
        error = "no active object has that path";
        return std::nullopt;
    }
    // An entry is pushed before each BeforeFrame call, so with appearsBefore at 3 this first holds
    // when the fourth entry exists, which is frame 3 counted from 0.
    bool Exists(const std::string& path) override { return path == "Popup" && frames.size() > appearsBefore; }
    void PointerDown(engine::Vector2 p) override { Log("down " + Point(p)); }
    void PointerMove(engine::Vector2 p) override { Log("move " + Point(p)); }
    void PointerUp(engine::Vector2 p) override { Log("up " + Point(p)); }
    void Back() override { Log("back"); }
    bool LogContains(const std::string& text) override { return text == "Ready" && frames.size() > appearsBefore; }
    void Screenshot(const std::string& file) override { Log("screenshot " + file); }
    // The error text is filled in even on success, so only the return value may decide whether the
    // dump failed. The action is logged first, which is why a failing dump reads "dump
    // /unwritable; failed".
    bool DumpTree(const std::string& file, std::string& error) override {
        Log("dump " + file);
        error = "the file cannot be written";
        return file != "/unwritable";
    }
    void Quit() override { Log("quit"); }

    std::vector<std::string> frames;  // what happened before each frame, "" when nothing did
    std::size_t appearsBefore = 3;    // "Popup" and the log line "Ready" exist from the third frame on

private:
    // Rounds to whole pixels so that small floating-point errors in a drag's steps do not break
    // the string comparison.
    static std::string Point(engine::Vector2 p) {
        return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
    }
    // Needs an entry in frames already, since it appends to the last one. Several actions in the
    // same frame are joined with "; ".
    void Log(const std::string& what) { frames.back() += (frames.back().empty() ? "" : "; ") + what; }
};

// Plays a script for at most the given number of frames and returns one entry per frame played. A
// failure ends the run early, so the list is then shorter; its reason is handed out only when
// error is given.
std::vector<std::string> RunScript(const std::string& text, int frames, double secondsPerFrame = 0.1,
                             std::string* error = nullptr) {
    ParsedScript parsed = ParseScript(text);
    EXPECT_EQ(parsed.error, "");
    RecordingTarget target;
    ScriptDriver driver(std::move(parsed.commands), target);
    std::string failure;
    for (int frame = 0; frame < frames; ++frame) {
        target.frames.emplace_back();
        // The time is computed as frame * secondsPerFrame, so at the default 0.1 the driver sees
        // 0, 0.1, 0.2 and so on. A false result means the script failed, which is marked in the
        // same entry as anything done just before it.
        if (!driver.BeforeFrame(frame * secondsPerFrame, failure)) {
            target.frames.back() += (target.frames.back().empty() ? "" : "; ") + std::string("failed");
            break;
        }
    }
    if (error) *error = failure;
    return target.frames;
}

// Commands that need no time share a frame, while a screenshot ends its frame so that the picture
// shows the state before what follows. A tap presses in one frame and releases in the next, and
// the command after it may run straight after the release. After quit nothing more runs.
TEST(ScriptDriver, CommandsRunBeforeFramesUntilOneWaits) {
    using Frames = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string script;
        int frames;
        // For wait 0.25s the frames fall at 0, 0.1, 0.2 and 0.3, so back runs before the fourth.
        // For wait 2 it runs before the third, after two frames have passed. The drag by 50, -100
        // moves (5, -10) in each of ten frames, from 105,190 to 150,100, and releases one frame
        // later at that last point.
        Frames expected;
    } const cases[] = {
        {"everything before the first frame", "back\nback\ndump-tree t.json", 2, {"back; back; dump t.json", ""}},
        {"a screenshot shows its frame before what follows", "back\nscreenshot a.png\ntap Button", 4,
         {"back; screenshot a.png", "down 100,200", "up 100,200", ""}},
        {"a tap releases a frame later", "tap Button\nback", 3, {"down 100,200", "up 100,200; back", ""}},
        {"two taps in a row", "tap Button\ntap Button", 3, {"down 100,200", "up 100,200; down 100,200", "up 100,200"}},
        {"wait 2 lets two frames run", "back\nwait 2\nback", 4, {"back", "", "back", ""}},
        {"wait seconds on the engine's time", "wait 0.25s\nback", 5, {"", "", "", "back", ""}},
        {"quit ends the script", "quit\nback", 2, {"quit", ""}},
        {"an empty script does nothing", "# nothing\n", 1, {""}},
        {"a hold releases after its time", "hold Button 0.25s\nback", 5, {"down 100,200", "", "", "up 100,200; back", ""}},
        {"a drag moves a tenth a frame, then releases where it ended", "drag Button 50 -100\nback", 13,
         {"down 100,200", "move 105,190", "move 110,180", "move 115,170", "move 120,160", "move 125,150", "move 130,140",
          "move 135,130", "move 140,120", "move 145,110", "move 150,100", "up 150,100; back", ""}},
        {"wait-for waits until the object is there", "wait-for Popup\nback", 5, {"", "", "", "back", ""}},
        {"wait-log waits until the line is written", "wait-log 1s Ready\nback", 5, {"", "", "", "back", ""}},
        {"dump-tree writes at once", "dump-tree t.json\nback", 2, {"dump t.json; back", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(RunScript(c.script, c.frames), c.expected) << c.name;
}

// A gesture on a missing object fails in the frame in which it is reached, whereas the two waits
// fail only when their time is up. The messages number lines in the script text, not commands.
TEST(ScriptDriver, AFailingCommandStopsTheScriptNamingTheLineAndWhy) {
    struct Case {
        std::string script;
        int frames;
        // A limit of 0.2 s starting at time 0 runs out on the third call, at exactly 0.2, so
        // reaching the limit already counts as too late. The back that follows must never show up
        // in the list.
        std::vector<std::string> expected;
        std::string error;
    } const cases[] = {
        {"wait 1\ntap Nowhere\nback", 4, {"", "failed"}, "script line 2: cannot tap \"Nowhere\": no active object has that path"},
        {"hold Nowhere 1s", 2, {"failed"}, "script line 1: cannot hold \"Nowhere\": no active object has that path"},
        {"wait-for Sheet 0.2s\nback", 5, {"", "", "failed"}, "script line 1: wait-for \"Sheet\": no active object matched within 0.2 s"},
        {"wait-log 0.2s Gone\nback", 5, {"", "", "failed"}, "script line 1: wait-log: no log line contained \"Gone\" within 0.2 s"},
        {"dump-tree /unwritable\nback", 3, {"dump /unwritable; failed"}, "script line 1: dump-tree /unwritable: the file cannot be written"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message from an earlier one cannot satisfy the comparison.
        std::string error;
        EXPECT_EQ(RunScript(c.script, c.frames, 0.1, &error), c.expected) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

// Running out of commands is not enough to be finished: after the press the release is still owed,
// and stopping there would leave the pointer held down.
TEST(ScriptDriver, FinishesAfterTheLastRelease) {
    ParsedScript parsed = ParseScript("tap Button");
    RecordingTarget target;
    ScriptDriver driver(std::move(parsed.commands), target);
    std::string error;
    // RecordingTarget needs this entry before the driver acts, as in RunScript.
    target.frames.emplace_back();
    driver.BeforeFrame(0, error);
    EXPECT_FALSE(driver.Finished());
    target.frames.emplace_back();
    // The second call performs the release, and only then does the driver report that it is done.
    driver.BeforeFrame(0.1, error);
    EXPECT_TRUE(driver.Finished());
}

}  // namespace
