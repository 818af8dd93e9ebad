// Downloads a 1 GiB file from a loopback server, alternately through the request manager
// (dalbo-bench download: WebManager + FileDownloadHandler, frame loop at 60 fps) and with
// `curl -fsS -o`, several rounds, and compares the median throughputs. Also reports our peak
// resident memory (the child's rusage) and the 99th-percentile frame time during the transfer.
//   bench-download [--rounds N] [--mib N]
// Ends with: RESULT download ratio=R rss_mib=M p99_ms=P
#include "../BenchArguments.h"
#include "support/TempDirectory.h"
#include <httplib.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ChildRun {
    int exitCode = -1;
    double seconds = 0;
    double maxRssMib = 0;
    std::string output;
};

// Runs a program, collecting its standard output, its wall time and its peak resident memory.
ChildRun Run(const std::vector<std::string>& command) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The child's standard output becomes the pipe; both original descriptors can then be
        // closed, since the duplicate stays open across exec.
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDERR_FILENO);  // the request log
        std::vector<char*> argv;
        for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        // Searches PATH, which is how the bare name "curl" is found.
        execvp(argv[0], argv.data());
        // Reached only if execvp fails. 127 is the shell's code for a command that cannot be run,
        // and _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    // The parent has to drop its write end, or the read loop would never see end of file after the
    // child exits.
    close(pipeFds[1]);
    ChildRun run;
    char buffer[4096];
    // Draining the pipe before waiting matters: a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    // wait4 returns the usage of this one child, whereas getrusage(RUSAGE_CHILDREN) would give the
    // largest peak of all children reaped so far.
    wait4(pid, &status, 0, &usage);
    // The time covers fork, program start-up and exit as well as the transfer, equally for both
    // sides.
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child killed by a signal gets the shell's style of code: signal 9 gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.maxRssMib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return run;
}

// Finds the number after " key=" in a program's output. The leading space and the equals sign make
// the whole key match, so "p99_ms" does not pick up "p99_cpu_ms"; a key with no space before it is
// not found.
std::optional<double> Field(const std::string& output, const std::string& key) {
    const std::size_t at = output.find(" " + key + "=");
    if (at == std::string::npos) return std::nullopt;
    // The 2 skips the space and the equals sign: in "x p99_ms=4.2" the match is at 1, and 1 + 6 +
    // 2 = 9 is where "4.2" starts.
    return std::strtod(output.c_str() + at + key.size() + 2, nullptr);
}

// Takes a copy because it sorts. The list must not be empty. {3, 1, 2} gives 2; {4, 1, 3, 2}
// averages the middle pair to 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The served file: mapped once, handed out in slices.
class MappedSource {
public:
    explicit MappedSource(const fs::path& path) {
        fd_ = open(path.c_str(), O_RDONLY);
        if (fd_ < 0) throw std::runtime_error("cannot open " + path.string());
        size_ = fs::file_size(path);
        data_ = static_cast<const char*>(mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd_, 0));
        if (data_ == MAP_FAILED) throw std::runtime_error("cannot map " + path.string());
    }
    // Pointers from data() end here, so the object has to outlive the server that reads from it.
    ~MappedSource() {
        munmap(const_cast<char*>(data_), size_);
        close(fd_);
    }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    int fd_ = -1;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
};

// Repeats one pseudo-random 1 MiB block, changing its first byte each time, until the file has the
// requested size.
void WriteTestFile(const fs::path& path, std::size_t bytes) {
    std::vector<char> block(std::size_t{1} << 20);
    // The seed must not be zero: shifts and xors would keep it at zero and fill the block with
    // zeros.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (char& c : block) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        c = static_cast<char>(state);
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot create " + path.string());
    for (std::size_t written = 0; written < bytes; written += block.size()) {
        block[0] = static_cast<char>(written >> 20);  // no two blocks alike
        // The minimum cuts the last block short when the size is not a whole number of MiB.
        std::fwrite(block.data(), 1, std::min(block.size(), bytes - written), out);
    }
    // On disk before the first round, so that no side meets its write-back.
    std::fflush(out);
    // fsync covers only what the kernel already holds, hence the fflush before it.
    fsync(fileno(out));
    std::fclose(out);
}

int Main(int argc, char** argv) {
    int rounds = 5;
    std::size_t mib = 1024;
    engine::CommandLine line;
    line.Value("--rounds", engine::WholeNumber(rounds, 1));
    line.Value("--mib", engine::WholeNumber(mib, 1, 1 << 20));
    if (const auto status = ReadBenchArguments("bench-download", "usage: bench-download [--rounds N] [--mib SIZE]\n", line, argc, argv))
        return *status;
    // MiB to bytes: 1024 << 20 is 1,073,741,824.
    const std::size_t bytes = mib << 20;

    const TempDirectory folder("dalbo-bench-download");
    const fs::path& dir = folder.Path();

    std::printf("writing a %zu MiB file in %s\n", mib, dir.c_str());
    std::fflush(stdout);
    const fs::path served = dir / "served.bin";
    WriteTestFile(served, bytes);
    const MappedSource source(served);

    httplib::Server server;
    server.Get("/served.bin", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(source.size(), "application/octet-stream",
                                 [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     // Offers at most 1 MiB per call; the server calls again with
                                     // an advanced offset until the whole length is sent.
                                     const std::size_t n = std::min<std::size_t>(length, std::size_t{1} << 20);
                                     return sink.write(source.data() + offset, n);
                                 });
    });
    // Binding before the thread starts makes the port known here, and the system picks a free one.
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("cannot bind a loopback port");
    // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
    std::thread serverThread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/served.bin";
    const fs::path received = dir / "received.bin";

    std::vector<double> oursMibs, curlMibs, p99s, rss;
    bool failed = false;
    for (int round = 0; round < rounds && !failed; ++round) {
        // Alternate which side goes first, so that neither always meets a warmer cache.
        for (int side = 0; side < 2 && !failed; ++side) {
            // Round 0 runs ours then curl, round 1 curl then ours, and so on in turn.
            const bool ours = (side == 0) == (round % 2 == 0);
            // Without this, a file left by the previous run could satisfy the size check below,
            // and the two sides would not both start from a missing file.
            fs::remove(received);
            const ChildRun run = ours ? Run({DALBO_BENCH_PROGRAM, "download", url, received.string()})
                                      : Run({"curl", "-fsS", "-o", received.string(), url});
            std::error_code error;
            const auto size = fs::file_size(received, error);
            // A run counts only if the program exited with 0 and the file has the full size; one
            // bad run ends the whole benchmark.
            if (run.exitCode != 0 || error || size != bytes) {
                std::fprintf(stderr, "%s failed: exit %d, %llu of %zu bytes\n%s", ours ? "dalbo-bench" : "curl",
                             run.exitCode, static_cast<unsigned long long>(error ? 0 : size), bytes,
                             run.output.c_str());
                failed = true;
                break;
            }
            // For example, 1024 MiB in 0.5 s is 2048 MiB/s.
            const double mibs = static_cast<double>(mib) / run.seconds;
            if (ours) {
                oursMibs.push_back(mibs);
                rss.push_back(run.maxRssMib);
                p99s.push_back(Field(run.output, "p99_ms").value_or(0));
                std::printf("round %d  ours %7.1f MiB/s  rss %5.1f MiB  p99 frame %5.2f ms (cpu %5.2f ms)  max frame "
                            "%5.2f ms\n",
                            round + 1, mibs, run.maxRssMib, p99s.back(), Field(run.output, "p99_cpu_ms").value_or(0),
                            Field(run.output, "max_ms").value_or(0));
            } else {
                curlMibs.push_back(mibs);
                std::printf("round %d  curl %7.1f MiB/s  rss %5.1f MiB\n", round + 1, mibs, run.maxRssMib);
            }
            std::fflush(stdout);
        }
    }
    // Stopping makes listen_after_bind return so that join can finish. Both come before the
    // failure return, because destroying a joinable thread terminates the program.
    server.stop();
    serverThread.join();
    if (failed) return 1;

    const double ours = Median(oursMibs), curl = Median(curlMibs);
    // Memory is judged by its worst round, while throughput and frame time use medians. The lists
    // hold an entry per round here, since a failed run has already returned.
    const double peakRss = *std::max_element(rss.begin(), rss.end());
    const double p99 = Median(p99s);
    std::printf("median throughput: ours %.1f MiB/s, curl %.1f MiB/s (goal: ours >= 1.2 x curl)\n", ours, curl);
    std::printf("peak RSS (ours, worst round) %.1f MiB (goal <= 64); p99 frame time (median of rounds) %.2f ms "
                "(goal <= 16.7)\n",
                peakRss, p99);
    // The ratio is our median over curl's, so above 1 means ours was faster.
    std::printf("RESULT download ratio=%.2f rss_mib=%.1f p99_ms=%.2f\n", ours / curl, peakRss, p99);
    return 0;
}

}  // namespace

// Turns the exceptions thrown by the set-up steps and by Run into a message and exit code 1.
int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench-download: %s\n", error.what());
        return 1;
    }
}
