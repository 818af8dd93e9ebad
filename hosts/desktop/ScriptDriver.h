#pragma once
// The scripted driver: a text file of commands that plays a user, for demos and end-to-end
// tests. One command a line:
//   tap PATTERN                press at the centre of the object on screen, release a frame later
//   hold PATTERN 1.5s          press there, keep the finger down that long, release
//   drag PATTERN DX DY         press there, move by (DX, DY) reference pixels over 10 frames
//                              (DY down the screen), release
//   wait FRAMES | wait 1.5s    let that many frames run, or that much engine time pass
//   wait-for PATTERN [10s]     until an active object matches (default 10 s), else fail
//   wait-log 5s TEXT           until a log line contains TEXT (the rest of the line), else fail;
//                              lines count from the one after the last wait-log's match
//   back                       press the back key
//   screenshot FILE            save the frame drawn next as a PNG (what follows starts a frame later)
//   dump-tree FILE             write the active objects as JSON (path, active, text, rect)
//   quit                       end the program (the ordered shutdown)
// A PATTERN is an object path as GameObject::Find takes it ("/Canvas/Popup/OkButton" from a
// root, "Popup/OkButton" ending anywhere), or "**/" and a trailing path ("**/ListItem/Item"):
// then the topmost active and visible match on the screen. Blank lines and lines starting with
// "#" are skipped. Commands run before a frame, in order, until one has to wait. Parsing and
// running know nothing of the engine: the commands act through a ScriptTarget.
#include "engine/core/Math.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScriptCommand {
    enum class Kind { Tap, Hold, Drag, WaitFrames, WaitSeconds, WaitFor, WaitLog, Back, Screenshot, DumpTree, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string argument;  // the pattern, the file, or wait-log's text
    long frames = 0;
    double seconds = 0;    // hold, wait, wait-for and wait-log
    engine::Vector2 delta;  // drag
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // empty when the script was understood; else names the line
};

ParsedScript ParseScript(std::string_view text);
// Reads and parses `file`; an error names the file too.
ParsedScript LoadScript(const std::filesystem::path& file);

// What the commands act on.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    // Where the object the pattern names is on screen (reference pixels), or why it cannot be
    // pressed (naming the candidates when nothing matches).
    virtual std::optional<engine::Vector2> Locate(const std::string& pattern, std::string& error) = 0;
    // Whether an active object matches the pattern.
    virtual bool Exists(const std::string& pattern) = 0;
    virtual void PointerDown(engine::Vector2 position) = 0;
    virtual void PointerMove(engine::Vector2 position) = 0;
    virtual void PointerUp(engine::Vector2 position) = 0;
    virtual void Back() = 0;
    // Whether a log line written since the last match contains `text`; a match consumes the
    // lines up to it.
    virtual bool LogContains(const std::string& text) = 0;
    // Asks for the frame drawn next to be saved as `file`.
    virtual void Screenshot(const std::string& file) = 0;
    virtual bool DumpTree(const std::string& file, std::string& error) = 0;
    virtual void Quit() = 0;
};

class ScriptDriver {
public:
    ScriptDriver(std::vector<ScriptCommand> commands, ScriptTarget& target)
        : commands_(std::move(commands)), target_(target) {}

    // Runs the commands due before the next frame; `now` is the engine's time in seconds.
    // False when a command cannot be carried out, with `error` naming its line; the script
    // stops there.
    bool BeforeFrame(double now, std::string& error);
    // Every command has run (a gesture's release included).
    bool Finished() const { return next_ >= commands_.size() && gesture_.empty(); }
    // The line of the command running or due next (the last line once finished).
    int CurrentLine() const {
        return commands_.empty() ? 0 : commands_[std::min(next_, commands_.size() - 1)].line;
    }

    // The frames a drag's move takes.
    static constexpr int kDragFrames = 10;

private:
    // One pointer step of a gesture, due before a frame and not before `notBefore`.
    struct PointerStep {
        enum class Kind { Move, Up } kind;
        engine::Vector2 position;
        double notBefore = 0;
    };

    bool Fail(const ScriptCommand& command, const std::string& message, std::string& error);
    // Presses where the command's pattern is and queues the rest of its gesture.
    bool StartGesture(const ScriptCommand& command, double now, std::string& error);

    std::vector<ScriptCommand> commands_;
    ScriptTarget& target_;
    std::size_t next_ = 0;
    bool waiting_ = false;  // the current wait has started
    long framesLeft_ = 0;
    double until_ = 0;
    std::deque<PointerStep> gesture_;  // the rest of the gesture in progress, one step a frame
    bool failed_ = false;
};
