/*
 * Finds programs in PATH and runs them with posix_spawnp, collecting the end of their error output
 * through a pipe. RunProgram first reads the pipe until the child's side is closed and only then
 * waits for the exit status. No state is shared between calls; what parallel calls could disturb
 * is the pipe, which is therefore kept from other children.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace contentkit {
namespace {

// What is kept of a program's error output for a message.
constexpr std::size_t kErrorTail = 2000;

}  // namespace

std::optional<std::string> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The test is <= so that an empty last entry counts too: "/usr/bin:" is searched as /usr/bin
    // and then ".", as an empty entry means the current folder.
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        std::error_code ec;
        // Folders can carry the execute permission as well, hence the test for a regular file.
        if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

bool RunProgram(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty()) {
        error = "no program to run";
        return false;
    }
    int errorPipe[2];
    // Without O_CLOEXEC a child started by another thread could inherit the write end, and the
    // read loop below would not end before that child did. The copy made by dup2 as the child's
    // error output stays open.
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        error = "cannot start " + argv[0] + ": " + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);

    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message uses `spawned` and not errno.
    const int spawned = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end must be closed, or the read loop would never see the end of the
    // output.
    close(errorPipe[1]);
    if (spawned != 0) {
        close(errorPipe[0]);
        error = "cannot start " + argv[0] + ": " + std::strerror(spawned);
        return false;
    }

    std::string output;
    char buffer[4096];
    // Reading comes before waiting: a child that fills the pipe would block, and waitpid would
    // then never return.
    for (;;) {
        const ssize_t got = read(errorPipe[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        output.append(buffer, static_cast<std::size_t>(got));
        // Cutting only beyond 4000 bytes, back to the last 2000, saves moving the text on every
        // read; up to 4000 bytes can remain, so the tail is cut once more for the message.
        if (output.size() > 2 * kErrorTail) output.erase(0, output.size() - kErrorTail);
    }
    close(errorPipe[0]);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            error = argv[0] + ": waiting for it failed: " + std::strerror(errno);
            return false;
        }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (output.size() > kErrorTail) output.erase(0, output.size() - kErrorTail);
    error = argv[0] + (WIFEXITED(status) ? " failed with exit status " + std::to_string(WEXITSTATUS(status))
                                         : " was stopped by signal " + std::to_string(WTERMSIG(status)));
    if (!output.empty()) error += ": " + output;
    return false;
}

}  // namespace contentkit
