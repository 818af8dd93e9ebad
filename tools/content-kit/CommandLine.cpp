/*
 * Turns the program's arguments into a Command and holds the texts that explain them. Parsing
 * settles help first, then the command word, and only then hands the remaining arguments to
 * engine::CommandLine, which fills the options in place. Problems come back as false with a
 * message, and nothing is printed here.
 */
#include "CommandLine.h"

#include "engine/core/CommandLine.h"

namespace contentkit {

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// would otherwise be private to this source file.
const char* const kUsage = R"(usage: dalbo-content-kit generate OUT_DIR [--seed N] [--calls N] [--songs N] [--voice speech|melody]
       dalbo-content-kit --help
)";

// Ranges and defaults are typed out in this text, while the parser takes its limits from kMaxCalls
// and kMaxSongs, so changing a constant means editing the text too.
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

bool ParseCommandLine(const std::vector<std::string>& args, Command& command, std::string& error) {
    // The bare word "help" counts only when it stands alone; with "help x" it can end up as an
    // unknown command.
    if (engine::HelpAsked(args) || (args.size() == 1 && args[0] == "help")) {
        command.help = true;
        return true;
    }
    if (args.empty() || args[0] != "generate") {
        error = args.empty() ? "no command given" : "unknown command \"" + args[0] + "\"";
        return false;
    }
    // A reference, so parsed values land directly in the caller's command.
    KitOptions& options = command.options;
    engine::CommandLine line("generate");
    line.Value("--seed", engine::WholeNumber(options.seed));
    line.Value("--calls", engine::WholeNumber(options.calls, 1, kMaxCalls));
    line.Value("--songs", engine::WholeNumber(options.songs, 0, kMaxSongs));
    // Auto is not among the choices; it is the default in KitOptions and stays in force when
    // --voice is absent.
    line.Value("--voice", engine::Choice(options.voice, {{"speech", VoiceSource::Speech}, {"melody", VoiceSource::Melody}}));
    line.Positional("OUT_DIR, the folder to write the tree into", command.outDir);
    // Assigned on success too, which clears any old text in error; the result below depends on it
    // being empty.
    error = line.Parse({args.begin() + 1, args.end()});
    return error.empty();
}

}  // namespace contentkit
