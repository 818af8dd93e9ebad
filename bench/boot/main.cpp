// The boot of the real program, headless, against the sample content tree served on loopback
// by the content server (in this process), without the logo's fixed wait:
//   first start  a fresh data directory: the resource package, both catalogues and every
//                thumbnail are downloaded; the terms panel is answered by the script's taps;
//   later start  the same data directory again: everything is current.
// Each round is timed from the program's start to its log line "Loading the scene Main" (the
// next frame is the main scene's first), alternating first and later starts, for N rounds.
//   bench-boot [--rounds N]
// Prints the medians and the peak resident memory and ends with:
//   RESULT boot first_ms=F later_ms=L rss_mib=M
#include "../BenchArguments.h"
#include "support/TempDirectory.h"
#include "ContentServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kMarker = "Loading the scene Main";

struct BootRun {
    int exitCode = -1;
    std::optional<double> milliseconds;  // to the marker
    double maxRssMib = 0;
    std::string log;
};

// Runs the program, reading its log as it comes to time the marker.
BootRun Run(const std::vector<std::string>& command) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    BootRun run;
    char buffer[8192];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        run.log.append(buffer, static_cast<std::size_t>(n));
        if (!run.milliseconds && run.log.find(kMarker) != std::string::npos)
            run.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.maxRssMib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

int Main(int argc, char** argv) {
    int rounds = 10;
    engine::CommandLine line;
    line.Value("--rounds", engine::WholeNumber(rounds, 1));
    if (const auto status = ReadBenchArguments("bench-boot", "usage: bench-boot [--rounds N]\n", line, argc, argv)) return *status;

    TempDirectory folder("dalbo-bench-boot");
    const fs::path tree = folder.Path() / "tree";
    std::printf("making the sample content tree (the default one) ...\n");
    std::fflush(stdout);
    const std::string generate = std::string("'") + DALBO_KIT_PROGRAM + "' generate '" + tree.string() + "' > '" +
                                 (folder.Path() / "kit.log").string() + "' 2>&1";
    if (std::system(generate.c_str()) != 0) throw std::runtime_error("the content kit failed: see its log");

    std::string error;
    std::optional<contentserver::ContentTree> content = contentserver::ContentTree::Open(tree, error);
    if (!content) throw std::runtime_error(error);
    contentserver::ContentServer server(std::move(*content));
    if (!server.Start("127.0.0.1", 0, error)) throw std::runtime_error(error);

    const fs::path firstScript = folder.Path() / "first.txt";
    const fs::path laterScript = folder.Path() / "later.txt";
    WriteFile(firstScript, "wait-for **/TermsOff 30s\ntap **/TermsOff\ntap **/PrivacyOff\nwait-log 60s " +
                               std::string(kMarker) + "\nquit\n");
    WriteFile(laterScript, "wait-log 60s " + std::string(kMarker) + "\nquit\n");

    const auto boot = [&](const fs::path& data, const fs::path& script) {
        BootRun run = Run({DALBO_PHONE_PROGRAM, "--headless", "--fake-camera", "--data-dir", data.string(), "--server",
                           server.ListeningAddress(), "--set", "boot.logo_seconds=0", "--script", script.string()});
        if (run.exitCode != 0 || !run.milliseconds)
            throw std::runtime_error("a boot did not reach the main scene (exit " + std::to_string(run.exitCode) +
                                     "):\n" + run.log);
        return run;
    };

    std::vector<double> first, later;
    double rss = 0;
    for (int round = 0; round < rounds; ++round) {
        const fs::path data = folder.Path() / ("data-" + std::to_string(round));
        const BootRun fresh = boot(data, firstScript);
        const BootRun again = boot(data, laterScript);
        first.push_back(*fresh.milliseconds);
        later.push_back(*again.milliseconds);
        rss = std::max({rss, fresh.maxRssMib, again.maxRssMib});
        std::printf("round %d: first start %.0f ms, later start %.0f ms\n", round + 1, *fresh.milliseconds,
                    *again.milliseconds);
        std::fflush(stdout);
        fs::remove_all(data);
    }
    const double firstMs = Median(first), laterMs = Median(later);
    std::printf("first start (package, catalogues, thumbnails, the terms panel tapped): median %.0f ms (goal 1000)\n",
                firstMs);
    std::printf("later start (everything current): median %.0f ms (goal 250)\n", laterMs);
    std::printf("peak resident memory of the program: %.1f MiB\n", rss);
    std::printf("RESULT boot first_ms=%.0f later_ms=%.0f rss_mib=%.1f\n", firstMs, laterMs, rss);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench-boot: %s\n", error.what());
        return 1;
    }
}
