/*
 * Runs the command named by the first argument and returns its exit code. The command table is
 * filled before main starts, by the static registration objects in the commands' own .cpp files,
 * so main only looks names up.
 */
#include "BenchCommand.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

struct Command {
    const char* arguments;
    const char* summary;
    BenchCommandMain run;
};

// Created on first use, because registrations in other .cpp files may run before this file's own
// statics are initialised.
std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

int Usage(FILE* out) {
    std::fputs("usage: dalbo-bench COMMAND [ARGUMENTS]\n", out);
    for (const auto& [name, command] : Commands())
        std::fprintf(out, "  %s %s\n      %s\n", name.c_str(), command.arguments, command.summary);
    return out == stdout ? 0 : 2;
}

}  // namespace

BenchCommandRegistration::BenchCommandRegistration(const char* name, const char* arguments, const char* summary,
                                                   BenchCommandMain run) {
    Commands()[name] = {arguments, summary, run};
}

int main(int argc, char** argv) {
    if (argc < 2) return Usage(stderr);
    const std::string name = argv[1];
    if (name == "--help" || name == "-h") return Usage(stdout);
    const auto found = Commands().find(name);
    if (found == Commands().end()) {
        std::fprintf(stderr, "dalbo-bench: unknown command \"%s\"\n", name.c_str());
        return Usage(stderr);
    }
    return found->second.run(std::vector<std::string>(argv + 2, argv + argc));
}
