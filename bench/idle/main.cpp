// Idle benchmark: how much CPU the program takes while nothing on its screen changes. It runs
// build/bin/dalbo-phone in a window on a virtual X display (Xvfb, from the package xvfb) showing
// a still popup over the first screen (--template, default UI/Popup/PopupCommon) with no content
// server to talk to, and measures the program's CPU time (user + system, from /proc) over
// --seconds (default 20) of wall time after a few seconds of start-up; then the same with
// --always-draw, which draws and shows every frame as before draw-on-change. Prints CPU per
// wall second of both (in % of one core), their ratio, and the frames each drew, and ends with
// `RESULT idle cpu_pct=… always_draw_cpu_pct=… ratio=…`. Goal: at most 3% of a core and at
// least 20 times less than drawing every frame.
#include "../BenchArguments.h"
#include "support/TempDirectory.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kSettleSeconds = 5;

// Starts `arguments` with `environment` added; stdout and stderr go to `log`.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, const std::string& log) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// The process's CPU time so far (user + system), in seconds; none once it has gone.
std::optional<double> CpuSeconds(pid_t pid) {
    std::ifstream stat(fmt::format("/proc/{0}/stat", pid));
    std::string text;
    if (!std::getline(stat, text)) return std::nullopt;
    // The fields after the command name (which may hold spaces) in parentheses.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Run {
    double cpuPercent = 0;
    std::string framesLine;  // the program's "Frames drawn: ..." log line
};

Run Measure(const std::string& display, const std::string& templateName, bool alwaysDraw, double seconds,
            const std::filesystem::path& folder) {
    const std::string name = alwaysDraw ? "always-draw" : "draw-on-change";
    const std::string log = (folder / (name + ".log")).string();
    std::vector<std::string> arguments{DALBO_PHONE_PROGRAM, "--template", templateName, "--data-dir",
                                       (folder / (name + "-data")).string(), "--server", "http://127.0.0.1:9"};
    if (alwaysDraw) arguments.push_back("--always-draw");
    const pid_t pid = Spawn(arguments, {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"}, log);
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const auto start = std::chrono::steady_clock::now();
    const std::optional<double> before = CpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const std::optional<double> after = CpuSeconds(pid);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!before || !after) throw std::runtime_error("dalbo-phone ended early; see " + log);
    Run run;
    run.cpuPercent = (*after - *before) / wall * 100;
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("Frames drawn:") != std::string::npos) run.framesLine = line.substr(line.find("Frames drawn:"));
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 20;
    std::string templateName = "UI/Popup/PopupCommon";
    engine::CommandLine line;
    line.Value("--seconds", [&](const std::string& text) {
        const char* end = text.data() + text.size();
        double value = 0;
        const auto [at, failure] = std::from_chars(text.data(), end, value);
        if (failure != std::errc() || at != end || !(value > 0 && value <= 3600)) return std::string("seconds above 0, up to 3600");
        seconds = value;
        return std::string();
    });
    line.Value("--template", templateName);
    if (const auto status = ReadBenchArguments("bench-idle", "usage: bench-idle [--seconds S] [--template NAME]\n", line, argc, argv))
        return *status;
    if (!std::filesystem::exists(std::filesystem::path(DALBO_SOURCE_DIR) / "resources" / (templateName + ".json"))) {
        std::fprintf(stderr, "bench-idle: there is no template %s; using UI/Gallery\n", templateName.c_str());
        templateName = "UI/Gallery";
    }
    try {
        TempDirectory folder("dalbo-bench-idle");
        // A virtual display of its own; Xvfb writes the display number it took to a pipe.
        int pipeFds[2];
        if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
        const pid_t xvfb = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                                 {}, (folder.Path() / "xvfb.log").string());
        close(pipeFds[1]);
        char number[32] = {};
        const ssize_t got = read(pipeFds[0], number, sizeof number - 1);
        close(pipeFds[0]);
        if (got <= 0) throw std::runtime_error("Xvfb did not start (install the package xvfb: scripts/bootstrap.sh)");
        const std::string display = ":" + std::string(number, static_cast<std::size_t>(got - (number[got - 1] == '\n' ? 1 : 0)));
        std::printf("idle: %s in a window on Xvfb %s, %.0f s each after %.0f s of start-up\n", templateName.c_str(),
                    display.c_str(), seconds, kSettleSeconds);
        const Run changes = Measure(display, templateName, false, seconds, folder.Path());
        std::printf("  draw on change: %.2f%% of a core (%s)\n", changes.cpuPercent, changes.framesLine.c_str());
        const Run always = Measure(display, templateName, true, seconds, folder.Path());
        std::printf("  always draw:    %.2f%% of a core (%s)\n", always.cpuPercent, always.framesLine.c_str());
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        const double ratio = changes.cpuPercent > 0 ? always.cpuPercent / changes.cpuPercent : 0;
        std::printf("  %.1f times less (goal: <= 3%% of a core and >= 20 times less)\n", ratio);
        std::printf("RESULT idle cpu_pct=%.2f always_draw_cpu_pct=%.2f ratio=%.1f\n", changes.cpuPercent, always.cpuPercent, ratio);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench-idle: %s\n", error.what());
        return 1;
    }
    return 0;
}
