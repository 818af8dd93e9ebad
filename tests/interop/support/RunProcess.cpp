/*
 * Runs a child process with its input taken from /dev/null and its two output streams sent to
 * temporary files, waits for it to end, then reads both files into the result. With files instead
 * of pipes, a child that prints a lot cannot block on a full pipe while the parent waits. The
 * files are removed when the function returns, after their text has been copied.
 */
#include "RunProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace dalbo::interop {
namespace {

// A temporary file that is removed again when the run is over.
class TempFile {
public:
    TempFile() {
        std::string pattern = "/tmp/dalbo-process-XXXXXX";
        // mkstemp writes the chosen name over the X characters in place, so path_ can only be
        // taken from the pattern afterwards.
        int fd = mkstemp(pattern.data());
        if (fd < 0) throw std::runtime_error("cannot create a temporary file: " + std::string(std::strerror(errno)));
        close(fd);
        path_ = pattern;
    }
    ~TempFile() { unlink(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }
    std::string Read() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string path_;
};

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv) {
    TempFile out;
    TempFile err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.path().c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.path().c_str(), O_WRONLY | O_TRUNC, 0);

    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    ProcessResult result;
    pid_t pid = 0;
    int spawnError = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number instead of setting errno.
    if (spawnError != 0) {
        result.err = "cannot start " + argv[0] + ": " + std::strerror(spawnError);
        return result;
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry the files would be read while the child
    // may still be writing.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = out.Read();
    result.err = err.Read();
    return result;
}

}  // namespace dalbo::interop
