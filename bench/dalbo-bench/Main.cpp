/*
 * Runs the benchmark command named by the first argument. BenchCommandRegistration constructors
 * fill one shared table, so commands defined as namespace-scope objects are entered by static
 * initialization, ahead of the lookup in main. The chosen command receives the arguments after its
 * name, and its return value becomes the exit code.
 */
#include "BenchCommand.h"

#include "engine/core/CommandLine.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

struct Command {
    const char* arguments;
    const char* summary;
    BenchCommandMain run;
};

// Built on first use, so a registration in another source file never meets an unconstructed map,
// whatever the initialization order.
std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

std::string Usage() {
    std::string text = "usage: dalbo-bench COMMAND [ARGUMENTS]\n";
    for (const auto& [name, command] : Commands())
        text += "  " + name + " " + command.arguments + "\n      " + command.summary + "\n";
    return text;
}

}  // namespace

BenchCommandRegistration::BenchCommandRegistration(const char* name, const char* arguments, const char* summary,
                                                   BenchCommandMain run) {
    Commands()[name] = {arguments, summary, run};
}

int main(int argc, char** argv) {
    if (argc < 2) return engine::ReportUsageError("dalbo-bench", "no command given", Usage());
    const std::string name = argv[1];
    if (name == "--help" || name == "-h") {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    const auto found = Commands().find(name);
    if (found == Commands().end()) return engine::ReportUsageError("dalbo-bench", "unknown command \"" + name + "\"", Usage());
    return found->second.run(std::vector<std::string>(argv + 2, argv + argc));
}
