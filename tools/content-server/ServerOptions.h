#pragma once
// The command line of dalbo-content-server.
#include "FaultSwitches.h"

#include <string>
#include <vector>

namespace contentserver {

struct ServerOptions {
    std::string root;
    std::string host = "127.0.0.1";
    int port = 8000;
    FaultSwitches faults;
    bool help = false;
};

struct ParsedServerOptions {
    ServerOptions options;
    // Empty when the arguments are usable.
    std::string error;
};

// The arguments after the program name.
ParsedServerOptions ParseServerOptions(const std::vector<std::string>& arguments);

std::string ServerUsage();

}  // namespace contentserver
