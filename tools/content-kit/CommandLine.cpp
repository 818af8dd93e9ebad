/*
 * Turns the program's arguments into a Command and holds the usage and help texts.
 * ParseCommandLine handles help first, then the command name, then goes through the rest once,
 * taking options in pairs of name and value and anything else as the output folder. It stops at
 * the first mistake with a message in `error`, and by then `command` may already be partly filled.
 * Options that are not given keep the values that `command` came with.
 */
#include "CommandLine.h"

#include <charconv>

namespace contentkit {

const char* const kUsage = R"(usage: dalbo-content-kit generate OUT_DIR [--seed N] [--calls N] [--songs N] [--voice speech|melody]
       dalbo-content-kit --help
)";

// The limits and defaults here are plain text, while the error messages below take theirs from
// kMaxCalls and kMaxSongs; change a limit in both places.
const char* const kHelp = R"(
generate OUT_DIR
  Writes a complete sample content tree into OUT_DIR, for the content server to serve:
    tree.json              what was generated (format, seed, counts)
    api/*.json             the terms, privacy, version, contents and songs answers, with
                           {{BASE}} where the server puts its own address
    files/packages/        one zip package per call and song
    files/resource/        the shared resource package: the manifest bundle and backgrounds
    files/thumbs/          colour and grey thumbnails of contents and categories
    files/events/          the pictures of the two events
    files/pages/           the notice, FAQ and store pages
  OUT_DIR must be new, empty or a tree generated before (which is replaced). The tree is built
  beside it and moved into place when complete. The same options give the same bytes.

  --seed N     picks colours, lengths, camera cues, scenery and tunes (default 1)
  --calls N    distinct calls, 1..200 (default 18): categories of about six, at least three
               from three calls on; the first call is also listed in the last category. The
               default makes categories of 7, 6 and 6 listings.
  --songs N    songs, 0..50 (default 5), in categories of at most five
  --voice V    speech: the calls speak Korean with espeak-ng; melody: they babble a tune made
               by the kit. Default: speech when espeak-ng is installed.
  Songs are made with ffmpeg, which must be installed unless --songs 0.

Exit status: 0 on success, 1 when generating fails, 2 for a wrong command line.
)";

namespace {

// The whole text has to be a number: "12x" fails because parsing stops before the end, and " 5",
// "+5" and numbers too large for the type fail as well.
template <class Number>
bool ParseNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    auto [at, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc() && at == end && !text.empty();
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, Command& command, std::string& error) {
    // Help counts only as the sole argument; after "generate", --help is handled like any other
    // option.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        command.help = true;
        return true;
    }
    if (args.empty() || args[0] != "generate") {
        error = args.empty() ? "no command given" : "unknown command \"" + args[0] + "\"";
        return false;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // rfind with position 0 tests just the start of the text, so this asks whether it begins
        // with "--".
        if (arg.rfind("--", 0) != 0) {
            if (!command.outDir.empty()) {
                error = "more than one OUT_DIR given (\"" + command.outDir + "\" and \"" + arg + "\")";
                return false;
            }
            command.outDir = arg;
            continue;
        }
        // This comes before the name is looked at, so an unknown option at the very end is
        // reported as lacking a value.
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        // Moving `i` on here keeps the value from being read as the next argument. When an option
        // is repeated, the last value stays.
        const std::string& value = args[++i];
        KitOptions& options = command.options;
        if (arg == "--seed") {
            if (!ParseNumber(value, options.seed)) {
                error = "--seed takes a whole number from 0, not \"" + value + "\"";
                return false;
            }
        } else if (arg == "--calls") {
            // The number is stored before its range is tested, so an option out of range is left
            // in `command` when this returns false.
            if (!ParseNumber(value, options.calls) || options.calls < 1 || options.calls > kMaxCalls) {
                error = "--calls takes a number from 1 to " + std::to_string(kMaxCalls) + ", not \"" + value + "\"";
                return false;
            }
        } else if (arg == "--songs") {
            if (!ParseNumber(value, options.songs) || options.songs < 0 || options.songs > kMaxSongs) {
                error = "--songs takes a number from 0 to " + std::to_string(kMaxSongs) + ", not \"" + value + "\"";
                return false;
            }
        } else if (arg == "--voice") {
            if (value == "speech")
                options.voice = VoiceSource::Speech;
            else if (value == "melody")
                options.voice = VoiceSource::Melody;
            else {
                error = "--voice takes speech or melody, not \"" + value + "\"";
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Checked after the loop because OUT_DIR may stand before, between or after the options.
    if (command.outDir.empty()) {
        error = "generate needs OUT_DIR, the folder to write the tree into";
        return false;
    }
    return true;
}

}  // namespace contentkit
