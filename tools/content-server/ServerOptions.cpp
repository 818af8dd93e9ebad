/*
 * Turns the server's command line into ServerOptions and holds the help text that describes it.
 * ParseServerOptions registers a target or handler for each flag with engine::CommandLine and then
 * lets Parse walk the arguments, so every registration has to come before that call. The fault
 * switches share one handler shape, driven by a table, and leave their rules in options.faults.
 * Mistakes come back as text in the result, and the caller decides how to report them.
 */
#include "ServerOptions.h"

#include "engine/core/CommandLine.h"

namespace contentserver {
namespace {

struct FaultFlag {
    const char* flag;
    FaultKind kind;
};

// A new FaultKind needs a row here to be reachable from the command line, and a line in
// ServerUsage to be documented.
constexpr FaultFlag kFaultFlags[] = {
    {"--delay", FaultKind::Delay},
    {"--trickle", FaultKind::Trickle},
    {"--drop-after", FaultKind::DropAfter},
    {"--status", FaultKind::Status},
    {"--invalid-json", FaultKind::InvalidJson},
};

}  // namespace

ParsedServerOptions ParseServerOptions(const std::vector<std::string>& arguments) {
    ParsedServerOptions result;
    ServerOptions& options = result.options;
    // Asked before anything is parsed, so help works without --root and beside mistaken arguments;
    // error stays empty and the other options keep their defaults.
    if (engine::HelpAsked(arguments)) {
        options.help = true;
        return result;
    }
    engine::CommandLine line;
    line.Value("--root", options.root);
    line.Value("--host", options.host);
    line.Value("--port", engine::WholeNumber(options.port, 0, 65535));
    for (const FaultFlag& flag : kFaultFlags) {
        // kind is copied into the handler, while options is held by reference: it lives in result,
        // which outlasts the Parse call below. The returned text is what tells Parse about a
        // malformed rule; the bool from AddFaultRule is not needed for that.
        line.Value(flag.flag, [&options, kind = flag.kind](const std::string& rule) {
            std::string expected;
            AddFaultRule(options.faults, kind, rule, expected);
            return expected;
        });
    }
    result.error = line.Parse(arguments);
    // Only checked when parsing succeeded, so an earlier, more precise mistake is not overwritten.
    if (result.error.empty() && options.root.empty()) result.error = "--root DIR is needed: the content tree to serve";
    return result;
}

// The defaults, the 400-599 range and the exit statuses are written out by hand here, so a change
// to ServerOptions, FaultRule or main's exit constants has to be repeated in this text.
std::string ServerUsage() {
    return "usage: dalbo-content-server --root DIR [--host ADDRESS] [--port PORT] [FAULT SWITCHES]\n"
           "Serves the content tree DIR (made by dalbo-content-kit generate DIR) over HTTP:\n"
           "  GET /cc/terms/terms                          api/terms.json\n"
           "  GET /cc/terms/privacy                        api/privacy.json\n"
           "  GET /cc/version/VERSION/STORE/DEVICE         api/version.json\n"
           "  GET /cc_data/contents/STORE/DEVICE/VERSION   api/contents.json\n"
           "  GET /cc_data/songs/STORE/DEVICE/VERSION      api/songs.json\n"
           "  GET /files/PATH                              files/PATH\n"
           "In the answers {{BASE}} becomes the address the client used (http:// and its Host\n"
           "header). Anything else answers 404. Each request is logged in one line.\n\n"
           "  --root DIR       the content tree\n"
           "  --host ADDRESS   the address to listen on (default 127.0.0.1: this machine only)\n"
           "  --port PORT      the port to listen on (default 8000; 0 picks a free one)\n"
           "  --help           show this text\n\n"
           "Fault switches, for tests; each may be given more than once. PATTERN is a shell glob\n"
           "over the request path (\"*\" also matches \"/\"); the first matching rule of a kind\n"
           "applies; without PATTERN= a rule applies to every path.\n"
           "  --delay [PATTERN=]MS             wait MS milliseconds before answering\n"
           "  --trickle [PATTERN=]RATE         send bodies at RATE bytes per second\n"
           "  --drop-after [PATTERN=]BYTES     close the connection after BYTES bytes of a body\n"
           "  --status PATTERN=CODE            answer with status CODE (400-599) instead\n"
           "  --invalid-json PATTERN           replace a successful body by text that is not JSON\n"
           "  e.g. --status '/files/packages/*=500' --trickle '/files/*=20000'\n\n"
           "Ctrl-C or SIGTERM stops it. Exit status: 0 stopped, 2 wrong usage, 3 DIR is not a\n"
           "content tree, 4 cannot listen on the address and port.\n";
}

}  // namespace contentserver
