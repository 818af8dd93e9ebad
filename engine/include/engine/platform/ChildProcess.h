#pragma once
// Starting other programs (the desktop's address opener, the content kit's encoders, the
// programs tests drive). The
// arguments are handed over as they are, never through a shell, so no text of ours or of a
// server's is ever read as a command; the program gets none of this process's open files but
// the standard three, and an empty signal mask. Thread-safe.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The program's path: `name` itself when it contains a '/', else the first executable file of
// that name in PATH's folders (empty entries, meaning the current folder, are not searched).
std::optional<std::string> FindProgram(const std::string& name);

// Runs argv[0] (found with FindProgram) with its input from /dev/null and its output discarded,
// and waits. True when it exited with status 0; otherwise `error` says what happened, with the
// end of what the program wrote to its error output.
bool RunProgram(const std::vector<std::string>& argv, std::string& error);

// Starts argv[0] (found with FindProgram) in a session of its own and does not wait, so that it
// may outlive this process (a browser). Its input is /dev/null; its output goes where ours goes;
// its exit is collected in the background. True once it has started; otherwise `error` says why.
bool StartProgram(const std::vector<std::string>& argv, std::string& error);

// Where a program started with SpawnProgram writes: a file, made or emptied, for each of its
// standard output and error output; an empty name leaves that one going where ours goes.
struct SpawnOutput {
    std::string outputFile = {};
    std::string errorFile = {};
};

// Starts argv[0] (found with FindProgram) with its input from /dev/null and its output as
// `output` says, and does not wait: its process id, which the caller waits for (waitpid) or
// signals; -1 with `error` set when it could not start.
pid_t SpawnProgram(const std::vector<std::string>& argv, const SpawnOutput& output, std::string& error);

}  // namespace engine
