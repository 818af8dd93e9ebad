#pragma once
// The scripted driver: a text file of commands that plays a user, for demos and end-to-end
// tests. One command a line:
//   tap <object path>    press at the centre of the object on screen, release a frame later
//   wait <frames>        let that many frames run
//   wait <seconds>s      let frames run until that much engine time has passed ("wait 1.5s")
//   back                 press the back key
//   screenshot <file>    save the frame drawn next as a PNG
//   quit                 end the program (the ordered shutdown)
// Blank lines and lines starting with "#" are skipped. Commands run before a frame, in order,
// until one has to wait. Parsing and running know nothing of the engine: the commands act
// through a ScriptTarget.
#include "engine/core/Math.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScriptCommand {
    enum class Kind { Tap, WaitFrames, WaitSeconds, Back, Screenshot, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string argument;  // Tap: the object path; Screenshot: the file
    long frames = 0;
    double seconds = 0;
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
    // Where the object at `path` is on screen (reference pixels), or why it cannot be tapped.
    virtual std::optional<engine::Vector2> Locate(const std::string& path, std::string& error) = 0;
    virtual void PointerDown(engine::Vector2 position) = 0;
    virtual void PointerUp(engine::Vector2 position) = 0;
    virtual void Back() = 0;
    // Asks for the frame drawn next to be saved as `file`.
    virtual void Screenshot(const std::string& file) = 0;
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
    // Every command has run (a tap's release included).
    bool Finished() const { return next_ >= commands_.size() && !release_; }

private:
    std::vector<ScriptCommand> commands_;
    ScriptTarget& target_;
    std::size_t next_ = 0;
    bool waiting_ = false;  // the current wait has started
    long framesLeft_ = 0;
    double until_ = 0;
    std::optional<engine::Vector2> release_;  // a tap's release, due before the next frame
    bool failed_ = false;
};
