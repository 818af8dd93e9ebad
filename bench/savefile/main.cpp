// bench-savefile: our save-file serializer against Mono's BinaryFormatter on the same data.
// Each round saves and loads a catalogue of 100,000 contents and a table of 10,000 call
// reservations, once through VxFunction::SaveData/LoadData and once through the Mono peer;
// the medians are compared. Only the save and load calls are timed.
//   bench-savefile [--rounds N]
#include "../BenchArguments.h"
#include "support/TempDirectory.h"
#include "BenchData.h"
#include "support/RunProcess.h"
#include "core/FileConstants.h"
#include "core/VxFunction.h"

#include <engine/platform/Platform.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace dalbo::bench {
namespace {

namespace fs = std::filesystem;

// Both sides work on the same element counts: our code gets the objects directly, the Mono peer
// reads them from the JSON files that Run writes.
constexpr int kCharacters = 100'000;
constexpr int kReservations = 10'000;

// Result of one save and one load, with times in milliseconds and the size of the saved file.
// RunOurs and RunPeer both return it, so Report can treat the two sides alike.
struct Sample {
    double saveMs = 0;
    double loadMs = 0;
    std::uintmax_t bytes = 0;
};

// One serializer's samples for one data set, one added per round. The medians and Bytes need at
// least one sample, and Bytes takes the file size from the last round.
struct Side {
    std::vector<Sample> samples;
    double MedianSave() const { return Median(&Sample::saveMs); }
    double MedianLoad() const { return Median(&Sample::loadMs); }
    std::uintmax_t Bytes() const { return samples.back().bytes; }

private:
    // The member pointer picks which time to gather, so save and load share this code. It sorts a
    // copy and leaves the samples in round order.
    double Median(double Sample::*field) const {
        std::vector<double> values;
        for (const Sample& s : samples) values.push_back(s.*field);
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        // An odd count has a middle value, an even one averages the two around the middle: 5
        // rounds give values[2], 4 rounds give the mean of values[1] and values[2].
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
};

// The steady clock never steps back when the system time is changed, and the double keeps
// fractions: 1,500 microseconds give 1.5.
double MillisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

template <class T>
std::size_t ElementCount(const T& loaded) {
    // LoadData may return a container or something pointer-like to one, depending on T. A null
    // pointer counts as 0 elements, so the error message in RunOurs can call this after a failed
    // load too.
    if constexpr (requires { loaded.size(); })
        return loaded.size();
    else
        return loaded ? loaded->size() : 0;
}

// One timed save and load through VxFunction; the loaded graph must equal the saved one.
template <class T>
Sample RunOurs(const char* fileName, const T& data) {
    Sample sample;
    auto start = std::chrono::steady_clock::now();
    VxFunction::SaveData(fileName, data);
    sample.saveMs = MillisSince(start);
    // Read between the two timed sections, so the file lookup counts towards neither. It throws if
    // the save left no file.
    sample.bytes = fs::file_size(FileConstants::GetPathForDocumentsFile(fileName));

    bool loadSuccess = false;
    // The clock restarts here, which keeps the size lookup out of the load time.
    start = std::chrono::steady_clock::now();
    auto loaded = VxFunction::LoadData<T>(fileName, loadSuccess);
    sample.loadMs = MillisSince(start);
    if (!loadSuccess || ElementCount(loaded) != data.size())
        throw std::runtime_error(fmt::format("{}: loaded {} elements, saved {}", fileName, ElementCount(loaded), data.size()));
    return sample;
}

// One save and load in the Mono peer, which times them itself.
Sample RunPeer(const char* root, const fs::path& json, const fs::path& out) {
    const auto result = interop::RunProcess({DALBO_MONO, DALBO_SAVEFILE_PEER, "bench", root, json.string(), out.string()});
    Sample sample;
    // sscanf's %llu needs exactly this type, which std::uintmax_t need not be, hence the copy into
    // the sample afterwards.
    unsigned long long bytes = 0;
    int count = 0;
    // The output is parsed only after a clean exit. It must begin with these fields in this order:
    // other text in front of save_ms stops the scan, the result is then not 4, and the peer's
    // output goes into the exception.
    if (result.exitCode != 0 ||
        std::sscanf(result.out.c_str(), "save_ms=%lf load_ms=%lf bytes=%llu count=%d", &sample.saveMs, &sample.loadMs,
                    &bytes, &count) != 4)
        throw std::runtime_error(fmt::format("the Mono peer failed ({}): {}{}", result.exitCode, result.out, result.err));
    sample.bytes = bytes;
    return sample;
}

// Our reader must also take Mono's file of the same data and give back that data.
template <class T>
void CheckLoadsPeerFile(const fs::path& peerFile, const char* fileName, const T& data) {
    // The rounds have left our own save under this name, so the copy must be allowed to replace
    // it.
    fs::copy_file(peerFile, FileConstants::GetPathForDocumentsFile(fileName), fs::copy_options::overwrite_existing);
    bool loadSuccess = false;
    auto loaded = VxFunction::LoadData<T>(fileName, loadSuccess);
    bool equal = false;
    // Compares directly when LoadData gives back a comparable value, otherwise through the
    // pointer, which is tested for null before it is dereferenced.
    if constexpr (requires { loaded == data; })
        equal = loaded == data;
    else
        equal = loaded && *loaded == data;
    if (!loadSuccess || !equal)
        throw std::runtime_error(fmt::format("our reader did not give back the data of Mono's {}", peerFile.string()));
}

std::string Ratio(double numerator, double denominator) { return fmt::format("{:.2f}", numerator / denominator); }

void Report(const char* what, const Side& ours, const Side& mono) {
    fmt::print("{}: ours save {:.1f} ms, load {:.1f} ms, {} bytes | Mono save {:.1f} ms, load {:.1f} ms, {} bytes\n",
               what, ours.MedianSave(), ours.MedianLoad(), ours.Bytes(), mono.MedianSave(), mono.MedianLoad(),
               mono.Bytes());
    // The time ratios are Mono/ours, so above 1 means ours is faster: 300 ms against 120 ms prints
    // 2.50x. The size ratio is the other way round, and below 1 means our file is smaller.
    fmt::print("{}: Mono/ours save {}x, load {}x; size ours/Mono {}\n", what, Ratio(mono.MedianSave(), ours.MedianSave()),
               Ratio(mono.MedianLoad(), ours.MedianLoad()), Ratio(double(ours.Bytes()), double(mono.Bytes())));
}

int Run(int rounds) {
    const std::string monoPath = DALBO_MONO;
    // CMake's find_program leaves a value ending in NOTFOUND when it finds nothing, so that counts
    // as missing, like an empty path.
    if (monoPath.empty() || monoPath.ends_with("NOTFOUND") || !fs::exists(DALBO_SAVEFILE_PEER)) {
        fmt::print(stderr, "bench-savefile: mono or the save-file peer is missing: run scripts/bootstrap.sh, then ./dalbo build\n");
        return 1;
    }
    const TempDirectory folder("dalbo-bench-savefile");
    const fs::path& dir = folder.Path();
    // Declared after the folder and so destroyed before it, since dir refers to the folder's own
    // path.
    const engine::PlatformInstall<&engine::PlatformServices::persistentDataPath> dataInstalled(dir);
    FileConstants::_applicationDataPath = dir.string();

    // Built once and outside the timed sections, so every round saves the same data.
    const auto characters = MakeCharacters(kCharacters);
    const auto table = MakeReservations(kReservations);
    WriteJson(characters, dir / "characterData.json");
    WriteJson(table, dir / "notification.json");
    const fs::path monoCharactersFile = dir / "mono-characterData";
    const fs::path monoTableFile = dir / "mono-notification";

    fmt::print("savefile: {} CharacterData and {} NotificationData (3 days each), {} rounds\n", kCharacters,
               kReservations, rounds);
    Side ours, mono, oursTable, monoTable;
    for (int round = 1; round <= rounds; ++round) {
        // Alternate who goes first, so neither side always meets a warmer cache.
        auto runOurs = [&] {
            ours.samples.push_back(RunOurs(FileConstants::_characterDataFile, characters));
            oursTable.samples.push_back(RunOurs(FileConstants::_notificationFile, table));
        };
        auto runPeer = [&] {
            mono.samples.push_back(RunPeer("characterData", dir / "characterData.json", monoCharactersFile));
            monoTable.samples.push_back(RunPeer("notification", dir / "notification.json", monoTableFile));
        };
        // Odd rounds start with ours, even ones with Mono; with 5 rounds ours goes first in rounds
        // 1, 3 and 5.
        if (round % 2) {
            runOurs();
            runPeer();
        } else {
            runPeer();
            runOurs();
        }
        fmt::print("round {}: characterData ours {:.1f}/{:.1f} ms, Mono {:.1f}/{:.1f} ms; notification ours "
                   "{:.1f}/{:.1f} ms, Mono {:.1f}/{:.1f} ms (save/load)\n",
                   round, ours.samples.back().saveMs, ours.samples.back().loadMs, mono.samples.back().saveMs,
                   mono.samples.back().loadMs, oursTable.samples.back().saveMs, oursTable.samples.back().loadMs,
                   monoTable.samples.back().saveMs, monoTable.samples.back().loadMs);
    }
    // These need the peer's files from the last round. A mismatch throws before any medians or the
    // RESULT line are printed.
    CheckLoadsPeerFile(monoCharactersFile, FileConstants::_characterDataFile, characters);
    CheckLoadsPeerFile(monoTableFile, FileConstants::_notificationFile, table);

    Report("characterData", ours, mono);
    Report("notification", oursTable, monoTable);
    fmt::print("our save is durable (temporary file flushed to disk, then renamed); Mono's FileStream is not flushed\n");
    // The same ratios as in Report on a single line; the table_ entries belong to the call
    // reservations.
    fmt::print("RESULT savefile save_ratio={} load_ratio={} size_ratio={} table_save_ratio={} table_load_ratio={} "
               "table_size_ratio={}\n",
               Ratio(mono.MedianSave(), ours.MedianSave()), Ratio(mono.MedianLoad(), ours.MedianLoad()),
               Ratio(double(ours.Bytes()), double(mono.Bytes())), Ratio(monoTable.MedianSave(), oursTable.MedianSave()),
               Ratio(monoTable.MedianLoad(), oursTable.MedianLoad()),
               Ratio(double(oursTable.Bytes()), double(monoTable.Bytes())));
    return 0;
}

}  // namespace
}  // namespace dalbo::bench

int main(int argc, char** argv) {
    int rounds = 5;
    engine::CommandLine line;
    line.Value("--rounds", engine::WholeNumber(rounds, 1));
    // A set status means the program ends here with that exit code; otherwise rounds holds the
    // count to use.
    if (const auto status = ReadBenchArguments("bench-savefile", "usage: bench-savefile [--rounds N]\n", line, argc, argv))
        return *status;
    // Catching here also makes sure the stack unwinds, so the destructors in Run are run when a
    // round fails.
    try {
        return dalbo::bench::Run(rounds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-savefile: %s\n", e.what());
        return 1;
    }
}
