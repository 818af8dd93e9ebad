#pragma once
// Runs a program as a child process with its arguments handed over as they are (no shell, so
// no text of ours is ever interpreted as a command), its input from /dev/null and its output
// discarded. Thread-safe.
#include <optional>
#include <string>
#include <vector>

namespace contentkit {

// The program's path if `name` is found in PATH as an executable file.
std::optional<std::string> FindProgram(const std::string& name);

// Runs argv[0] (looked up in PATH) and waits. True when it exited with status 0; otherwise
// `error` tells what happened, with the end of what the program wrote to its error output.
bool RunProgram(const std::vector<std::string>& argv, std::string& error);

}  // namespace contentkit
