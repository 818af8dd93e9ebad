/*
 * Starts a program through the engine's spawn helper and follows it by polling: waitpid tells of
 * its end, and the two files in its folder are read back for its output. The waits share exit_:
 * once one of them has reaped the child it holds the status, and later calls neither signal nor
 * wait for that pid, which the system may have reused. The free functions at the end pick a
 * loopback TCP port and probe one by connecting.
 */
#include "support/ChildProcess.h"

#include "support/Files.h"

#include "engine/platform/ChildProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace contentserver::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPoll = std::chrono::milliseconds(10);

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& folder)
    : out_(folder / "stdout"), err_(folder / "stderr") {
    pid_ = engine::SpawnProgram(arguments, {.outputFile = out_.string(), .errorFile = err_.string()}, startError_);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exit_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

void ChildProcess::Signal(int signal) const {
    if (pid_ > 0 && !exit_) ::kill(pid_, signal);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (pid_ > 0 && !exit_) {
        int status = 0;
        // Asked before the deadline is looked at, so a limit of 0 still notices a child that has
        // already ended.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // An exit with 3 is stored as 3 and a death by SIGKILL as -9; exit statuses are never
            // negative, so the two can't be confused.
            exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            break;
        }
        if (Clock::now() > deadline) break;
        std::this_thread::sleep_for(kPoll);
    }
    return exit_;
}

std::optional<int> ChildProcess::Wait() {
    if (pid_ > 0 && !exit_) {
        int status = 0;
        // A signal handled by this process can interrupt the blocking wait; without the retry the
        // untouched status of 0 would be taken for a successful exit.
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    return exit_;
}

bool ChildProcess::WaitForOutput(const std::string& fragment, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Output().find(fragment) == std::string::npos) {
        // The optional is tested, not its value, so an exit status of 0 also counts as ended. This
        // call reaps the child as well.
        if (Clock::now() > deadline || WaitForExit(std::chrono::milliseconds(0))) return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

std::string ChildProcess::Output() const { return ReadFile(out_); }
std::string ChildProcess::Errors() const { return ReadFile(err_); }

int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Binding to port 0 lets the system choose a free port, which getsockname then reads back; the
    // result stays -1 if either call fails.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

bool WaitUntilListening(int port, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (true) {
        // Each attempt takes a new socket, since a socket whose connect failed can't portably be
        // used to connect again.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = Loopback(port);
        const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (connected) return true;
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(kPoll);
    }
}

}  // namespace contentserver::test
