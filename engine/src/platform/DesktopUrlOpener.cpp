#include "engine/platform/DesktopUrlOpener.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

extern char** environ;

namespace engine {
namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The program's path: as given when it contains a '/', else the first match in PATH. Empty
// PATH entries (the current folder) are not searched.
std::optional<std::string> FindProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        if (IsExecutableFile(program)) return program;
        return std::nullopt;
    }
    const char* variable = std::getenv("PATH");
    const std::string path = variable != nullptr && *variable != '\0' ? variable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        if (end > start) {
            const std::string candidate = path.substr(start, end - start) + "/" + program;
            if (IsExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// Starts the program in a grandchild that the init process adopts, so there is nothing to wait
// for later. Only async-signal-safe calls run between fork and exec.
bool StartDetached(const std::string& path, const std::vector<char*>& argv, std::string& error) {
    const pid_t child = ::fork();
    if (child < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (child == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::close_range(3, ~0U, 0);
            ::execve(path.c_str(), argv.data(), environ);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            error = std::strerror(errno);
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the system could not start another process";
        return false;
    }
    return true;
}

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

bool DesktopUrlOpener::IsOpenable(std::string_view url) {
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) return false;
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = url.substr(0, colon);
    return text::EqualsIgnoringCase(scheme, "http") || text::EqualsIgnoringCase(scheme, "https") ||
           text::EqualsIgnoringCase(scheme, "mailto");
}

bool DesktopUrlOpener::OpenURL(const std::string& url) {
    if (!IsOpenable(url)) {
        log::Error("not opening \"{0}\": only http, https and mailto addresses are opened", url);
        return false;
    }
    const std::optional<std::string> path = FindProgram(program_);
    if (!path) {
        log::Error("cannot open {0}: {1} was not found; install xdg-utils to open addresses", url, program_);
        return false;
    }
    std::string name = program_;
    std::string argument = url;
    const std::vector<char*> argv{name.data(), argument.data(), nullptr};
    std::string error;
    if (!StartDetached(*path, argv, error)) {
        log::Error("cannot open {0}: starting {1} failed: {2}", url, *path, error);
        return false;
    }
    return true;
}

}  // namespace engine
