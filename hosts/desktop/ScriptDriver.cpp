/*
 * Turns script text into a list of commands and plays it against a ScriptTarget, with one
 * BeforeFrame call per frame. Parsing is all or nothing: the first bad line empties the list and
 * sets the error. While playing, next_ is the position in the list, waiting_ marks that the
 * current wait has noted its limit, and steps queued in gesture_ hold back later commands.
 * Commands that complete at once run on within the same call, while unfinished waits, new gestures
 * and screenshots end it. After a failure every later call returns false.
 */
#include "ScriptDriver.h"

#include "engine/core/Text.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

constexpr double kDefaultWaitForSeconds = 10;
// Shown for an unknown command; it is kept by hand, so a name added to ParseCommand has to be
// added here too.
constexpr const char* kCommandList = "tap, hold, drag, wait, wait-for, wait-log, back, screenshot, dump-tree, quit";

std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12px" is refused. from_chars also reads "inf" and "nan",
    // which the finite check turns away.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "1.5s": a positive number of seconds.
std::optional<double> ParseSeconds(std::string_view text) {
    if (text.size() < 2 || text.back() != 's') return std::nullopt;
    const std::optional<double> seconds = ParseNumber(text.substr(0, text.size() - 1));
    // Zero and negative times are refused, so "0s" is no valid wait.
    if (!seconds || !(*seconds > 0)) return std::nullopt;
    return seconds;
}

bool ParseWait(std::string_view text, ScriptCommand& command) {
    // Seconds are tried first, told apart by the trailing "s". "30" falls through to frames, and
    // "1.5" fails there because reading stops at the point. The command is written only on
    // success.
    if (const std::optional<double> seconds = ParseSeconds(text)) {
        command.kind = ScriptCommand::Kind::WaitSeconds;
        command.seconds = *seconds;
        return true;
    }
    long frames = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
    if (ec != std::errc() || ptr != text.data() + text.size() || frames <= 0) return false;
    command.kind = ScriptCommand::Kind::WaitFrames;
    command.frames = frames;
    return true;
}

// Splits the last word off `text` (patterns may hold spaces, their numbers come last).
std::pair<std::string_view, std::string_view> SplitLast(std::string_view text) {
    const std::size_t space = text.find_last_of(" \t");
    // A lone word counts as the last one and leaves the first part empty, which is how "hold 1.5s"
    // is caught as having no pattern.
    if (space == std::string_view::npos) return {{}, text};
    return {engine::text::Trim(text.substr(0, space)), text.substr(space + 1)};
}

// Splits the first word off `text`.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view text) {
    const std::size_t space = text.find_first_of(" \t");
    if (space == std::string_view::npos) return {text, {}};
    return {text.substr(0, space), engine::text::Trim(text.substr(space))};
}

// The command of one line, or the reason it is not one.
std::optional<std::string> ParseCommand(std::string_view name, std::string_view argument, ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    const std::string quoted = "\"" + std::string(argument) + "\"";
    if (name == "tap" || name == "screenshot" || name == "dump-tree") {
        if (argument.empty()) return std::string(name) + (name == "tap" ? " needs an object path" : " needs a file name");
        command.kind = name == "tap" ? Kind::Tap : name == "screenshot" ? Kind::Screenshot : Kind::DumpTree;
        command.argument = argument;
    } else if (name == "hold") {
        const auto [pattern, time] = SplitLast(argument);
        const std::optional<double> seconds = ParseSeconds(time);
        if (pattern.empty() || !seconds) return "hold needs an object path and seconds (hold **/settingBtn 1.5s), not " + quoted;
        command.kind = Kind::Hold;
        command.argument = pattern;
        command.seconds = *seconds;
    } else if (name == "drag") {
        const auto [rest, dyText] = SplitLast(argument);
        const auto [pattern, dxText] = SplitLast(rest);
        const std::optional<double> dx = ParseNumber(dxText), dy = ParseNumber(dyText);
        if (pattern.empty() || !dx || !dy) return "drag needs an object path and two distances (drag **/List 0 -300), not " + quoted;
        command.kind = Kind::Drag;
        command.argument = pattern;
        command.delta = {static_cast<float>(*dx), static_cast<float>(*dy)};
    } else if (name == "wait") {
        if (!ParseWait(argument, command))
            return "wait needs a positive number of frames (wait 30) or seconds (wait 1.5s), not " + quoted;
    } else if (name == "wait-for") {
        const auto [pattern, time] = SplitLast(argument);
        const std::optional<double> seconds = ParseSeconds(time);
        command.kind = Kind::WaitFor;
        command.argument = seconds ? pattern : argument;
        command.seconds = seconds.value_or(kDefaultWaitForSeconds);
        if (command.argument.empty()) return "wait-for needs an object path (wait-for **/PopupCommon 5s)";
    } else if (name == "wait-log") {
        // The time comes first here, so the text after it may hold spaces and even end in
        // something like "5s".
        const auto [time, text] = SplitFirst(argument);
        const std::optional<double> seconds = ParseSeconds(time);
        if (!seconds || text.empty()) return "wait-log needs seconds and a text (wait-log 5s Download complete), not " + quoted;
        command.kind = Kind::WaitLog;
        command.seconds = *seconds;
        command.argument = text;
    } else if (name == "back" || name == "quit") {
        if (!argument.empty()) return std::string(name) + " takes nothing after it, not " + quoted;
        command.kind = name == "back" ? Kind::Back : Kind::Quit;
    } else {
        return "unknown command \"" + std::string(name) + "\" (" + kCommandList + ")";
    }
    return std::nullopt;
}

std::string Seconds(double seconds) {
    std::ostringstream text;
    // A stream prints 10 as "10" and 1.5 as "1.5", where std::to_string would add trailing zeros.
    text << seconds << " s";
    return text.str();
}

}  // namespace

ParsedScript ParseScript(std::string_view text) {
    ParsedScript result;
    int number = 0;
    std::size_t start = 0;
    // The last line may lack a newline: start then becomes size + 1 and ends the loop. Text that
    // ends in a newline yields one more, empty line, which is skipped.
    while (start <= text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::string_view line = engine::text::Trim(text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start));
        start = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        // Blank and comment lines count as well, so the numbers in errors match the file.
        ++number;
        if (line.empty() || line.front() == '#') continue;

        const auto [name, argument] = SplitFirst(line);
        ScriptCommand command;
        command.line = number;
        if (const std::optional<std::string> error = ParseCommand(name, argument, command)) {
            result.error = "line " + std::to_string(number) + ": " + *error;
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

ParsedScript LoadScript(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    if (!stream || !(text << stream.rdbuf())) {
        ParsedScript result;
        result.error = "cannot read the script " + file.string();
        return result;
    }
    ParsedScript result = ParseScript(text.str());
    if (!result.error.empty()) result.error = "script " + file.string() + ", " + result.error;
    return result;
}

// Returns false in every case, so callers can return its result directly; failed_ keeps later
// calls from going on.
bool ScriptDriver::Fail(const ScriptCommand& command, const std::string& message, std::string& error) {
    error = "script line " + std::to_string(command.line) + ": " + message;
    failed_ = true;
    return false;
}

bool ScriptDriver::StartGesture(const ScriptCommand& command, double now, std::string& error) {
    std::string reason;
    // Located once, before anything is pressed. A failure therefore leaves the pointer up, and an
    // object that moves during the gesture is not followed.
    const std::optional<engine::Vector2> position = target_.Locate(command.argument, reason);
    if (!position) {
        const char* verb = command.kind == ScriptCommand::Kind::Tap ? "tap" : command.kind == ScriptCommand::Kind::Hold ? "hold" : "drag";
        return Fail(command, std::string("cannot ") + verb + " \"" + command.argument + "\": " + reason, error);
    }
    target_.PointerDown(*position);
    using Step = PointerStep::Kind;
    switch (command.kind) {
        case ScriptCommand::Kind::Hold:
            // Pressed at 12.0 with 1.5s, the release goes out before the first frame whose time is
            // 13.5 or later.
            gesture_.push_back({Step::Up, *position, now + command.seconds});
            break;
        case ScriptCommand::Kind::Drag:
            // Each position is measured from the start, so rounding does not add up: with a delta
            // of (0, -300), step 5 is at -150 and step 10 at -300. The release follows in a frame
            // of its own.
            for (int frame = 1; frame <= kDragFrames; ++frame)
                gesture_.push_back({Step::Move, *position + command.delta * (static_cast<float>(frame) / kDragFrames)});
            gesture_.push_back({Step::Up, *position + command.delta});
            break;
        default:
            gesture_.push_back({Step::Up, *position});
            break;
    }
    return true;
}

bool ScriptDriver::BeforeFrame(double now, std::string& error) {
    if (failed_) return false;
    if (!gesture_.empty()) {
        const PointerStep step = gesture_.front();
        // A step that is not due stays queued and blocks the commands behind it.
        if (now < step.notBefore) return true;
        gesture_.pop_front();
        if (step.kind == PointerStep::Kind::Move)
            target_.PointerMove(step.position);
        else
            target_.PointerUp(step.position);
        // After the last step the call goes on, so the next command can run before the same frame
        // as the release.
        if (!gesture_.empty()) return true;
    }
    while (next_ < commands_.size()) {
        const ScriptCommand& command = commands_[next_];
        switch (command.kind) {
            case ScriptCommand::Kind::WaitFrames:
                // The limit is set only on the first visit, since this case is entered again each
                // frame until the wait ends.
                if (!waiting_) {
                    waiting_ = true;
                    framesLeft_ = command.frames;
                }
                // "wait 1" returns here once with the count going from 1 to 0, and the next call
                // moves on; "wait 30" likewise lets 30 frames run.
                if (framesLeft_-- > 0) return true;
                break;
            case ScriptCommand::Kind::WaitSeconds:
                if (!waiting_) {
                    waiting_ = true;
                    until_ = now + command.seconds;
                }
                if (now < until_) return true;
                break;
            case ScriptCommand::Kind::WaitFor:
            case ScriptCommand::Kind::WaitLog: {
                if (!waiting_) {
                    waiting_ = true;
                    until_ = now + command.seconds;
                }
                const bool forObject = command.kind == ScriptCommand::Kind::WaitFor;
                // Tested before the deadline, so a condition that already holds costs no frame,
                // and one that comes true just as time runs out still passes.
                if (forObject ? target_.Exists(command.argument) : target_.LogContains(command.argument)) break;
                if (now < until_) return true;
                return Fail(command,
                            forObject ? "wait-for \"" + command.argument + "\": no active object matched within " + Seconds(command.seconds)
                                      : "wait-log: no log line contained \"" + command.argument + "\" within " + Seconds(command.seconds),
                            error);
            }
            case ScriptCommand::Kind::Tap:
            case ScriptCommand::Kind::Hold:
            case ScriptCommand::Kind::Drag:
                if (!StartGesture(command, now, error)) return false;
                // Moves on at once, because gesture_ now tracks the rest; Finished therefore looks
                // at both.
                ++next_;
                return true;
            case ScriptCommand::Kind::Back:
                target_.Back();
                break;
            case ScriptCommand::Kind::Screenshot:
                // Taken at the end of this frame: what follows waits for the next one, or a tap
                // would show pressed in the picture meant to show the screen before it.
                target_.Screenshot(command.argument);
                ++next_;
                return true;
            case ScriptCommand::Kind::DumpTree: {
                std::string reason;
                if (!target_.DumpTree(command.argument, reason))
                    return Fail(command, "dump-tree " + command.argument + ": " + reason, error);
                break;
            }
            case ScriptCommand::Kind::Quit:
                target_.Quit();
                // Skips whatever follows, so no later command runs and the script counts as
                // finished.
                next_ = commands_.size();
                return true;
        }
        // Without this, a wait right after another would take over its spent limit. The cases that
        // return early after advancing never set the flag.
        waiting_ = false;
        ++next_;
    }
    return true;
}
