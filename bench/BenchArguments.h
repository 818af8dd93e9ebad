#pragma once
// A benchmark's command line, read with the programs' one parser: --help prints `usage`, a
// mistake is told on stderr with `usage` and ends the program with exit code 2.
#include "engine/core/CommandLine.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// std::nullopt when the benchmark may run; otherwise the exit code to end with.
inline std::optional<int> ReadBenchArguments(const std::string& program, const std::string& usage,
                                             engine::CommandLine& line, const std::vector<std::string>& arguments) {
    if (engine::HelpAsked(arguments)) {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    if (const std::string mistake = line.Parse(arguments); !mistake.empty())
        return engine::ReportUsageError(program, mistake, usage);
    return std::nullopt;
}

inline std::optional<int> ReadBenchArguments(const std::string& program, const std::string& usage,
                                             engine::CommandLine& line, int argc, char** argv) {
    return ReadBenchArguments(program, usage, line, std::vector<std::string>(argv + 1, argv + argc));
}
