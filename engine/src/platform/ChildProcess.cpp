/*
 * Runs other programs through posix_spawn in three ways: waiting for the result, handing back the
 * process id, or starting one and leaving it to itself. Each way puts its own redirections into a
 * SpawnSetup and passes that to Spawn, which finds the program, adds the rules common to all three
 * and starts it. Failures to start come back as text in `error`. Only RunProgram also reports how
 * the program ended.
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine {
namespace {

// What is kept of a program's error output for a message.
constexpr std::size_t kErrorTail = 2000;

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    // A directory can pass the X_OK test too, so the regular-file check is what keeps directories
    // out; stat follows symbolic links, so a link to a program counts.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The spawn's file actions and attributes, released on every path.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    // A copy would destroy the same actions and attributes a second time.
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Starts argv[0] with `setup` (to which the common rules are added): its process id, or -1
// with `error` set.
pid_t Spawn(const std::vector<std::string>& argv, SpawnSetup& setup, short flags, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "no program to run";
        return -1;
    }
    const std::optional<std::string> path = FindProgram(argv[0]);
    if (!path) {
        error = "cannot start " + argv[0] + ": it was not found";
        return -1;
    }
    // Closes descriptor 3 and up in the child. File actions run in the order they were added, so
    // this has to follow the caller's redirections: RunProgram's dup2 needs the pipe's write end
    // still open.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
    // A child inherits the blocked signals of the thread that starts it; the empty mask leaves
    // none blocked. The mask takes effect only with POSIX_SPAWN_SETSIGMASK among the flags.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setflags(&setup.attributes, static_cast<short>(flags | POSIX_SPAWN_SETSIGMASK));

    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    // The pointers lead into the strings of `argv`, which outlive the call, and the list must end
    // with a null pointer.
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno. The program still sees
    // argv[0] as the caller wrote it, not the path that was found.
    if (const int failed = posix_spawn(&pid, path->c_str(), &setup.actions, &setup.attributes, arguments.data(), environ);
        failed != 0) {
        error = "cannot start " + argv[0] + ": " + std::strerror(failed);
        return -1;
    }
    return pid;
}

// Waits for the child; false with `error` set when waiting failed.
bool Wait(pid_t pid, int& status, std::string& error, const std::string& name) {
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno == EINTR) continue;
        error = name + ": waiting for it failed: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

// A name with a slash is taken as a path and not searched for. Otherwise the first match in PATH
// order wins, and an unset or empty PATH falls back to the usual directories.
std::optional<std::string> FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        if (IsExecutableFile(name)) return name;
        return std::nullopt;
    }
    const char* variable = std::getenv("PATH");
    const std::string path = variable != nullptr && *variable != '\0' ? variable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        // The last entry has no colon after it, so npos is cut to the length. "/a::/b" gives
        // starts 0, 3 and 4: the empty entry at 3 is skipped, and the next start, 7, is past the
        // length 6 and ends the loop.
        const std::size_t end = std::min(path.find(':', start), path.size());
        if (end > start) {
            const std::string candidate = path.substr(start, end - start) + "/" + name;
            if (IsExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

bool RunProgram(const std::vector<std::string>& argv, std::string& error) {
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        error = "cannot start " + (argv.empty() ? std::string("a program") : argv[0]) + ": " + std::strerror(errno);
        return false;
    }
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, errorPipe[1], STDERR_FILENO);
    // Our copy of the write end is closed right after this, whether or not the spawn worked: while
    // it stayed open, the read loop below would never see the end of the output.
    const pid_t pid = Spawn(argv, setup, 0, error);
    ::close(errorPipe[1]);
    if (pid < 0) {
        ::close(errorPipe[0]);
        return false;
    }

    std::string output;
    char buffer[4096];
    // The pipe is drained before the wait, because a child that fills it blocks until somebody
    // reads and would never exit.
    for (;;) {
        const ssize_t got = ::read(errorPipe[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        output.append(buffer, static_cast<std::size_t>(got));
        // Cuts only past twice the tail, so not every read moves the text: 3000 bytes held plus
        // 1500 read make 4500, of which the last 2000 stay. Up to 4000 can be left at the end,
        // hence the second cut below.
        if (output.size() > 2 * kErrorTail) output.erase(0, output.size() - kErrorTail);
    }
    ::close(errorPipe[0]);

    int status = 0;
    if (!Wait(pid, status, error, argv[0])) return false;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (output.size() > kErrorTail) output.erase(0, output.size() - kErrorTail);
    error = argv[0] + (WIFEXITED(status) ? " failed with exit status " + std::to_string(WEXITSTATUS(status))
                                         : " was stopped by signal " + std::to_string(WTERMSIG(status)));
    if (!output.empty()) error += ": " + output;
    return false;
}

// An empty file name leaves the child writing to our own output or error stream; a named file is
// created or emptied. Nothing here waits for the child, so collecting it by the returned id falls
// to the caller.
pid_t SpawnProgram(const std::vector<std::string>& argv, const SpawnOutput& output, std::string& error) {
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    constexpr int kWrite = O_WRONLY | O_CREAT | O_TRUNC;
    if (!output.outputFile.empty())
        posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, output.outputFile.c_str(), kWrite, 0644);
    if (!output.errorFile.empty())
        posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, output.errorFile.c_str(), kWrite, 0644);
    return Spawn(argv, setup, 0, error);
}

// True means that the program started, not that it succeeded. The new session detaches it from our
// terminal, so an interrupt typed there does not reach it.
bool StartProgram(const std::vector<std::string>& argv, std::string& error) {
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const pid_t pid = Spawn(argv, setup, POSIX_SPAWN_SETSID, error);
    if (pid < 0) return false;
    // Collected by a thread of its own, so the program never lingers as a zombie and nothing
    // here waits for it.
    std::thread([pid, name = argv[0]] {
        int status = 0;
        std::string ignored;
        Wait(pid, status, ignored, name);
    }).detach();
    return true;
}

}  // namespace engine
