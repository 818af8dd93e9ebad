#pragma once
// Runs a program to completion and collects its exit code and output; used to drive the
// save-file tools from tests and benchmarks.
#include <string>
#include <vector>

namespace dalbo::interop {

struct ProcessResult {
    int exitCode = -1;  // the program's exit status; -1 when it could not start or was killed
    std::string out;
    std::string err;
};

// argv[0] is looked up on PATH when it has no "/".
ProcessResult RunProcess(const std::vector<std::string>& argv);

}  // namespace dalbo::interop
