// Saves and loads a content list of 100,000 records (about 27 MB) through VxFunction, and,
// when Mono is installed, has Mono's BinaryFormatter load and save the same file, printing
// the times and the ratios.
#include "catalog/CharacterData.h"
#include "core/FileConstants.h"
#include "engine/platform/Platform.h"
#include "persist/VxFunction.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 100000;
constexpr int kRounds = 5;

std::vector<VxNetwork::CharacterData> MakeRecords() {
    std::vector<VxNetwork::CharacterData> records(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        VxNetwork::CharacterData& record = records[static_cast<std::size_t>(i)];
        const std::string id = fmt::format("call_{0:06}", i);
        record._id = id;
        record._name = fmt::format("달보와 친구들 {0}", i);
        record._test = "N";
        record._colorImage = fmt::format("http://cdn.example.com/contents/thumbnails/{0}_color.png", id);
        record._grayImage = fmt::format("http://cdn.example.com/contents/thumbnails/{0}_gray.png", id);
        record._file = fmt::format("http://cdn.example.com/contents/packages/{0}.zip", id);
        record._fileVersion = 1700000000000LL + i;
        record._needDownload = i % 2 == 0;
        record._needDownloadContent = i % 3 == 0;
    }
    return records;
}

template <class F>
double BestMillis(F&& run) {
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// Mono's load and save of `file` in milliseconds, or false when Mono is not available.
bool RunMono(const std::filesystem::path& file, double& loadMillis, double& saveMillis) {
#ifdef DALBO_MONO_BENCH
    const std::string command = fmt::format("mono '{0}' '{1}' {2}", DALBO_MONO_BENCH, file.string(), kRounds);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    const int read = std::fscanf(pipe, "%lf %lf", &loadMillis, &saveMillis);
    return ::pclose(pipe) == 0 && read == 2;
#else
    (void)file, (void)loadMillis, (void)saveMillis;
    return false;
#endif
}

}  // namespace

int main() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "dalbo-bench-savefile";
    std::filesystem::remove_all(dir);
    engine::Platform().persistentDataPath = dir;
    FileConstants::_applicationDataPath = dir.string();

    const std::vector<VxNetwork::CharacterData> records = MakeRecords();
    const double save = BestMillis([&] { VxFunction::SaveData(FileConstants::_characterDataFile, records); });
    std::size_t loaded = 0;
    const double load = BestMillis([&] {
        bool success = false;
        loaded = VxFunction::LoadData<std::vector<VxNetwork::CharacterData>>(FileConstants::_characterDataFile, success)
                     .value_or(std::vector<VxNetwork::CharacterData>{})
                     .size();
    });
    const std::filesystem::path file = FileConstants::GetPathForDocumentsFile(FileConstants::_characterDataFile);
    const double megabytes = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    fmt::print("{0} records, {1:.1f} MB, loaded back {2}\n", kRecords, megabytes, loaded);
    fmt::print("dalbo  save {0:8.1f} ms   load {1:8.1f} ms   (best of {2})\n", save, load, kRounds);

    double monoLoad = 0, monoSave = 0;
    if (RunMono(file, monoLoad, monoSave)) {
        fmt::print("mono   save {0:8.1f} ms   load {1:8.1f} ms\n", monoSave, monoLoad);
        fmt::print("ratio  save {0:8.1f} x    load {1:8.1f} x   (goal: at least 20 x)\n", monoSave / save, monoLoad / load);
    } else {
        fmt::print("mono   not available: no comparison\n");
    }
    std::filesystem::remove_all(dir);
    return loaded == static_cast<std::size_t>(kRecords) ? 0 : 1;
}
