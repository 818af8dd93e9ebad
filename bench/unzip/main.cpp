// Unpacking content packages: build/bin/dalbo-bench unzip (the application's unzip worker)
// beside Info-ZIP `unzip -o -q` and libarchive's `bsdtar -xf`, on the same two archives in
// one run: a large one (about 400 MiB in 40 files, incompressible and text-like halves) and a
// small-file one (5,000 files in 200 folders). Each is unpacked into a fresh folder and over
// the files already there. The tools alternate within every round; medians of the rounds.
// Prints times, our ratio to each tool and our peak memory, then one RESULT line (ratios to
// bsdtar).
#include "../BenchArguments.h"

#include <fmt/format.h>
#include <zip.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultRounds = 5;

// A fast deterministic generator for the archives' contents.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

std::string Incompressible(std::size_t size, Random& random) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint64_t value = random.Next();
        std::memcpy(&data[i], &value, 8);
    }
    return data;
}

// Words and numbers in lines, like the JSON and scene texts of a package (deflates about 3:1).
std::string TextLike(std::size_t size, Random& random) {
    static const std::array<const char*, 24> words = {
        "\"name\"", "\"position\"", "달보", "친구", "camera", "\"clip\"", "voice", "{", "}", "[", "]", ":",
        "transform", "0.5", "1.0", "\"active\": true,", "\"tag\"", "rect", "scene", "anchor", "animation", "\"type\"",
        "전화", "노래"};
    std::string data;
    data.reserve(size + 64);
    while (data.size() < size) {
        const std::uint64_t r = random.Next();
        data += words[r % words.size()];
        data += (r >> 8) % 9 == 0 ? '\n' : ' ';
        if ((r >> 16) % 5 == 0) data += std::to_string((r >> 24) % 100000);
    }
    data.resize(size);
    return data;
}

struct File {
    std::string name;
    std::string data;
    bool store = false;  // as zip tools keep data that does not compress
};

void WriteArchive(const fs::path& path, const std::vector<File>& files) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot create " + path.string());
    for (const File& file : files) {
        zip_source_t* source = zip_source_buffer(archive, file.data.data(), file.data.size(), 0);
        const zip_int64_t index = zip_file_add(archive, file.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error("cannot add " + file.name);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), file.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path.string());
}

void MakeLargeArchive(const fs::path& path) {
    Random random(1);
    std::vector<File> files;
    for (int i = 0; i < 40; ++i) {
        const std::size_t size = (10u << 20) + (random.Next() % (1u << 20)) - (1u << 19);
        if (i % 2 == 0)
            files.push_back({fmt::format("AssetBundle/video_{0:02}.mp4", i), Incompressible(size, random), true});
        else
            files.push_back({fmt::format("AssetBundle/call_{0:02}.movra3d", i), TextLike(size, random)});
    }
    WriteArchive(path, files);
}

void MakeSmallArchive(const fs::path& path) {
    Random random(2);
    std::vector<File> files;
    for (int folder = 0; folder < 200; ++folder) {
        for (int i = 0; i < 25; ++i) {
            const std::size_t size = 512 + random.Next() % (16u << 10);
            const std::string name = fmt::format("contents/{0:03}/item_{1:02}.json", folder, i);
            if (i % 5 == 0)
                files.push_back({name, Incompressible(size, random), true});
            else
                files.push_back({name, TextLike(size, random)});
        }
    }
    WriteArchive(path, files);
}

// The unpacked size of an archive's entries, in bytes.
double ContentBytes(const fs::path& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) throw std::runtime_error("cannot read " + path.string());
    double bytes = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0) bytes += static_cast<double>(stat.size);
    }
    zip_discard(archive);
    return bytes;
}

double FolderBytes(const fs::path& folder) {
    double bytes = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) bytes += static_cast<double>(entry.file_size());
    return bytes;
}

struct Run {
    double seconds;
    double maxRssMiB;
};

// Runs `argv` with its output discarded (stderr kept in `errors`), returns wall time and peak
// resident memory; exits the benchmark when the program fails. fork rather than posix_spawn:
// a child sharing our memory until exec would report our peak as its own.
Run Measure(const std::vector<std::string>& argv, const fs::path& errors) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::malloc_trim(0);  // the child starts with our resident memory: keep it small
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot start " + argv[0]);
    if (pid == 0) {
        const int out = ::open("/dev/null", O_WRONLY);
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string command;
        for (const std::string& arg : argv) command += arg + " ";
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::system(("cat '" + errors.string() + "' >&2").c_str());
        std::exit(1);
    }
    return {took.count(), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// Builds the archives in a child process, so that this one stays small for the children it
// measures (a forked child starts with our resident memory).
void MakeArchives(const fs::path& large, const fs::path& small) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            MakeLargeArchive(large);
            MakeSmallArchive(small);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "cannot build the archives: %s\n", error.what());
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("cannot build the archives");
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

enum Tool { Ours, InfoZip, Bsdtar, kTools };

struct CaseResult {
    std::string name;
    double median[kTools];
    double rssMiB;
};

CaseResult RunCase(const std::string& name, const fs::path& archive, bool over, int rounds, const fs::path& work,
                   const fs::path& ours) {
    const fs::path target = work / "target";
    const fs::path copy = work / "package.zip";  // our worker deletes the package it unpacked
    const fs::path errors = work / "stderr.txt";
    const double content = ContentBytes(archive);
    std::vector<double> times[kTools];
    double rss = 0;
    fs::remove_all(target);
    if (over) {
        fs::create_directories(target);
        Measure({"bsdtar", "-xf", archive.string(), "-C", target.string()}, errors);
    }
    for (int round = 0; round < rounds; ++round) {
        for (int step = 0; step < kTools; ++step) {
            const int tool = (round + step) % kTools;  // a different tool goes first each round
            if (!over) fs::remove_all(target);
            fs::create_directories(target);
            fs::remove(copy);
            fs::create_hard_link(archive, copy);
            ::sync();  // every run starts with no dirty pages of the one before
            std::vector<std::string> argv;
            if (tool == Ours) argv = {ours.string(), "unzip", copy.string(), target.string()};
            if (tool == InfoZip) argv = {"unzip", "-o", "-q", archive.string(), "-d", target.string()};
            if (tool == Bsdtar) argv = {"bsdtar", "-xf", archive.string(), "-C", target.string()};
            const Run run = Measure(argv, errors);
            times[tool].push_back(run.seconds);
            if (tool != Ours) continue;
            rss = std::max(rss, run.maxRssMiB);
            if (FolderBytes(target) != content) {
                std::fprintf(stderr, "%s: dalbo-bench unzip left %.0f bytes, the archive holds %.0f\n", name.c_str(),
                             FolderBytes(target), content);
                std::exit(1);
            }
        }
    }
    CaseResult result{name, {}, rss};
    for (int tool = 0; tool < kTools; ++tool) result.median[tool] = Median(times[tool]);
    std::printf("%-12s  ours %7.3f s   unzip %7.3f s   bsdtar %7.3f s   ours/unzip %.2f   ours/bsdtar %.2f   peak RSS %.1f MiB\n",
                name.c_str(), result.median[Ours], result.median[InfoZip], result.median[Bsdtar],
                result.median[Ours] / result.median[InfoZip], result.median[Ours] / result.median[Bsdtar], rss);
    std::fflush(stdout);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = kDefaultRounds;
    engine::CommandLine line;
    line.Value("--rounds", engine::WholeNumber(rounds, 1));
    if (const auto status = ReadBenchArguments("bench-unzip", "usage: bench-unzip [--rounds N]\n", line, argc, argv)) return *status;
    const fs::path ours = fs::read_symlink("/proc/self/exe").parent_path() / "dalbo-bench";
    const fs::path work = fs::temp_directory_path() / "dalbo-bench-unzip";
    fs::remove_all(work);
    fs::create_directories(work);

    const fs::path large = work / "large.zip";
    const fs::path small = work / "small.zip";
    MakeArchives(large, small);
    const auto mib = [](const fs::path& path) { return static_cast<double>(fs::file_size(path)) / (1 << 20); };
    std::printf("large: 40 files, %.0f MiB in a %.0f MiB archive; small: 5,000 files in 200 folders, %.1f MiB in a %.1f "
                "MiB archive\n%d rounds, the tools alternating; medians\n",
                ContentBytes(large) / (1 << 20), mib(large), ContentBytes(small) / (1 << 20), mib(small), rounds);

    // What the program needs before it unpacks anything (its libraries), for comparison.
    const double atRest = Measure({ours.string(), "--help"}, work / "stderr.txt").maxRssMiB;
    const CaseResult results[] = {
        RunCase("large fresh", large, false, rounds, work, ours),
        RunCase("large over", large, true, rounds, work, ours),
        RunCase("small fresh", small, false, rounds, work, ours),
        RunCase("small over", small, true, rounds, work, ours),
    };
    double rss = 0;
    for (const CaseResult& result : results) rss = std::max(rss, result.rssMiB);
    fs::remove_all(work);
    std::printf("our peak RSS %.1f MiB; dalbo-bench at rest (libraries loaded, nothing unpacked) %.1f MiB\n", rss, atRest);
    std::printf("RESULT unzip large_fresh=%.2f large_over=%.2f small_fresh=%.2f small_over=%.2f rss_mib=%.1f\n",
                results[0].median[Ours] / results[0].median[Bsdtar], results[1].median[Ours] / results[1].median[Bsdtar],
                results[2].median[Ours] / results[2].median[Bsdtar], results[3].median[Ours] / results[3].median[Bsdtar],
                rss);
    return 0;
}
