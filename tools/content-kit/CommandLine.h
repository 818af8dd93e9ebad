#pragma once
// The command line of dalbo-content-kit.
#include "ContentKit.h"

#include <string>
#include <vector>

namespace contentkit {

struct Command {
    bool help = false;
    std::string outDir;
    KitOptions options;
};

extern const char* const kUsage;
extern const char* const kHelp;

// `args` without the program name. False with `error` for a wrong command line.
bool ParseCommandLine(const std::vector<std::string>& args, Command& command, std::string& error);

}  // namespace contentkit
