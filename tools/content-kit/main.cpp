// dalbo-content-kit: generates the sample content tree that the content server serves.
#include "CommandLine.h"

#include "engine/core/CommandLine.h"

#include <iostream>

// Help is answered before any generating starts, so it needs no usable output folder.
int main(int argc, char** argv) {
    contentkit::Command command;
    std::string error;
    if (!contentkit::ParseCommandLine({argv + 1, argv + argc}, command, error)) {
        return engine::ReportUsageError("dalbo-content-kit", error, contentkit::kUsage);
    }
    if (command.help) {
        std::cout << contentkit::kUsage << contentkit::kHelp;
        return 0;
    }
    // Progress goes to standard output and a failure to standard error, so a script can separate
    // them; the exit code is 1 when generating fails.
    command.options.progress = &std::cout;
    contentkit::KitSummary summary;
    if (!contentkit::GenerateTree(command.outDir, command.options, summary, error)) {
        std::cerr << "dalbo-content-kit: " << error << "\n";
        return 1;
    }
    return 0;
}
