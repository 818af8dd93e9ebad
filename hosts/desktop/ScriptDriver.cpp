/*
 * Parses a script into a list of commands and plays it against a ScriptTarget. Parsing is all or
 * nothing: the first bad line clears the commands and leaves an error with its line number.
 * BeforeFrame is meant to be called once before each frame; it keeps its place in next_ and runs
 * commands until a wait, a tap or a quit hands control back. Waits and tap releases therefore span
 * calls, with their progress held in waiting_, framesLeft_, until_ and release_.
 */
#include "ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// The carriage return is trimmed too, because LoadScript reads in binary mode and lines with
// Windows endings keep it.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool ParseWait(std::string_view text, ScriptCommand& command) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // A trailing "s" is what separates seconds from frames: "1.5s" is a time, "30" a frame count,
    // and "1.5" is refused because a frame count must be whole.
    if (!text.empty() && text.back() == 's') {
        double seconds = 0;
        const auto [ptr, ec] = std::from_chars(begin, end - 1, seconds);
        // from_chars also reads "inf" and "nan"; the negated comparison rejects NaN and isfinite
        // rejects infinity, which would otherwise wait for ever.
        if (ec != std::errc() || ptr != end - 1 || !(seconds > 0) || !std::isfinite(seconds)) return false;
        command.kind = ScriptCommand::Kind::WaitSeconds;
        command.seconds = seconds;
        return true;
    }
    long frames = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, frames);
    if (ec != std::errc() || ptr != end || frames <= 0) return false;
    command.kind = ScriptCommand::Kind::WaitFrames;
    command.frames = frames;
    return true;
}

}  // namespace

ParsedScript ParseScript(std::string_view text) {
    ParsedScript result;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::string_view line = Trim(text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start));
        // Going one past the end stops the loop after the last line, whether or not it ends in a
        // newline.
        start = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        // Counted before blank lines and comments are skipped, so reported numbers match the lines
        // of the file.
        ++number;
        if (line.empty() || line.front() == '#') continue;

        const std::size_t space = line.find_first_of(" \t");
        const std::string_view name = line.substr(0, space);
        const std::string_view argument = space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
        const auto fail = [&](const std::string& message) {
            result.error = "line " + std::to_string(number) + ": " + message;
            result.commands.clear();
            return result;
        };
        ScriptCommand command;
        command.line = number;
        if (name == "tap" || name == "screenshot") {
            if (argument.empty())
                return fail(std::string(name) + (name == "tap" ? " needs an object path" : " needs a file name"));
            command.kind = name == "tap" ? ScriptCommand::Kind::Tap : ScriptCommand::Kind::Screenshot;
            command.argument = argument;
        } else if (name == "wait") {
            if (!ParseWait(argument, command))
                return fail("wait needs a positive number of frames (wait 30) or seconds (wait 1.5s), not \"" +
                            std::string(argument) + "\"");
        } else if (name == "back" || name == "quit") {
            if (!argument.empty()) return fail(std::string(name) + " takes nothing after it, not \"" + std::string(argument) + "\"");
            command.kind = name == "back" ? ScriptCommand::Kind::Back : ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command \"" + std::string(name) + "\" (tap, wait, back, screenshot, quit)");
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

bool ScriptDriver::BeforeFrame(double now, std::string& error) {
    if (failed_) return false;
    // The release of the previous tap comes first, ahead of any further command, so the engine has
    // had a frame with the pointer down. With two taps in a row, the first is released and the
    // second pressed in the same call.
    if (release_) {
        target_.PointerUp(*release_);
        release_.reset();
    }
    while (next_ < commands_.size()) {
        const ScriptCommand& command = commands_[next_];
        switch (command.kind) {
            case ScriptCommand::Kind::WaitFrames:
                if (!waiting_) {
                    waiting_ = true;
                    framesLeft_ = command.frames;
                }
                // The count is tested before it drops: "wait 2" returns on the first two calls and
                // moves on in the third, so two frames run in between.
                if (framesLeft_-- > 0) return true;
                break;
            case ScriptCommand::Kind::WaitSeconds:
                if (!waiting_) {
                    waiting_ = true;
                    // The deadline is fixed when the wait is first reached: "wait 1.5s" reached at
                    // 10.0 holds until now is at least 11.5.
                    until_ = now + command.seconds;
                }
                if (now < until_) return true;
                break;
            case ScriptCommand::Kind::Tap: {
                std::string reason;
                const std::optional<engine::Vector2> position = target_.Locate(command.argument, reason);
                if (!position) {
                    error = "script line " + std::to_string(command.line) + ": cannot tap \"" + command.argument +
                            "\": " + reason;
                    // next_ stays on the failed command, and later calls return false at once
                    // without setting error again.
                    failed_ = true;
                    return false;
                }
                target_.PointerDown(*position);
                // The pressed position is kept so that the release lands on the same point even if
                // the object moves or disappears meanwhile.
                release_ = position;
                ++next_;
                return true;
            }
            case ScriptCommand::Kind::Back:
                target_.Back();
                break;
            case ScriptCommand::Kind::Screenshot:
                target_.Screenshot(command.argument);
                break;
            case ScriptCommand::Kind::Quit:
                target_.Quit();
                // Jumping to the end drops the commands after quit, so none of them runs if
                // BeforeFrame is called again.
                next_ = commands_.size();
                return true;
        }
        // Reached when a command is complete; clearing the flag makes the next wait start its own
        // count or deadline.
        waiting_ = false;
        ++next_;
    }
    return true;
}
