#pragma once
// A program run by a test or benchmark, started by the engine's spawn helper with its standard
// input empty and its standard output and error going to files; killed and reaped at the end if
// still running.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace contentserver::test {

class ChildProcess {
public:
    // Starts `arguments` (the program first, looked up in PATH) with output files in `folder`;
    // when it cannot, Started() is false and StartError() says why.
    ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& folder);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    const std::string& StartError() const { return startError_; }
    void Signal(int signal) const;
    // The exit status, or nullopt when it has not ended by then (or ended by a signal: -signal).
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    // Waits as long as it runs; the exit status as above, nullopt when it never started.
    std::optional<int> Wait();
    // Waits until standard output holds `fragment`; false when it has not by then or the
    // program ended first.
    bool WaitForOutput(const std::string& fragment, std::chrono::milliseconds limit);

    std::string Output() const;
    std::string Errors() const;

private:
    pid_t pid_ = -1;
    std::optional<int> exit_;
    std::filesystem::path out_;
    std::filesystem::path err_;
    std::string startError_;
};

// A TCP port on 127.0.0.1 that nothing listened on a moment ago.
int FreeLoopbackPort();
// Waits until something accepts connections on 127.0.0.1:port.
bool WaitUntilListening(int port, std::chrono::milliseconds limit);

}  // namespace contentserver::test
