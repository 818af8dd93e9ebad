// A content list of 100,000 records (about 28 MB): the application's save and load beside
// Mono's BinaryFormatter on the same file, when Mono is installed. Prints times (best of a
// few rounds), ratios and both file sizes.
#include "catalog/CharacterData.h"
#include "core/FileConstants.h"
#include "engine/nrbf/Encoder.h"
#include "engine/platform/Platform.h"
#include "persist/SaveFileSchema.h"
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
        record._test = std::string(1, 'N');  // not a literal: GCC 12 warns wrongly about assigning one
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

struct MonoFigures {
    double load = 0, serialize = 0, save = 0, size = 0;
};

// Mono loading, serializing and saving `file`; false when Mono is not available.
bool RunMono(const std::filesystem::path& file, MonoFigures& mono) {
#ifdef DALBO_MONO_BENCH
    const std::string command = fmt::format("mono '{0}' '{1}' {2}", DALBO_MONO_BENCH, file.string(), kRounds);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    const int read = std::fscanf(pipe, "%lf %lf %lf %lf", &mono.load, &mono.serialize, &mono.save, &mono.size);
    return ::pclose(pipe) == 0 && read == 4;
#else
    (void)file, (void)mono;
    return false;
#endif
}

}  // namespace

int main() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "dalbo-bench-savefile";
    std::filesystem::remove_all(dir);
    engine::Platform().persistentDataPath = dir;
    FileConstants::_applicationDataPath = dir.string();
    const char* fileName = FileConstants::_characterDataFile;

    const std::vector<VxNetwork::CharacterData> records = MakeRecords();
    const double serialize = BestMillis([&] { (void)engine::nrbf::Encode(SaveFileSchema::ToGraph(records)); });
    const double save = BestMillis([&] { VxFunction::SaveData(fileName, records); });
    std::size_t loaded = 0;
    const double load = BestMillis([&] {
        bool success = false;
        loaded = VxFunction::LoadData<std::vector<VxNetwork::CharacterData>>(fileName, success).value_or(
            std::vector<VxNetwork::CharacterData>{}).size();
    });
    const std::filesystem::path file = FileConstants::GetPathForDocumentsFile(fileName);
    const auto size = static_cast<double>(std::filesystem::file_size(file));

    fmt::print("{0} records, {1:.1f} MB, {2} loaded back; best of {3} rounds\n", kRecords, size / 1e6, loaded, kRounds);
    fmt::print("              serialize     save to file     load from file\n");
    fmt::print("dalbo    {0:10.1f} ms   {1:10.1f} ms*   {2:10.1f} ms\n", serialize, save, load);
    MonoFigures mono;
    if (RunMono(file, mono)) {
        fmt::print("mono     {0:10.1f} ms   {1:10.1f} ms    {2:10.1f} ms\n", mono.serialize, mono.save, mono.load);
        fmt::print("ratio    {0:10.1f} x    {1:10.1f} x     {2:10.1f} x    (goal: 20 x)\n", mono.serialize / serialize,
                   mono.save / save, mono.load / load);
        fmt::print("file size: dalbo {0:.0f} bytes, mono {1:.0f} bytes ({2:+.2f} %)\n", size, mono.size,
                   100.0 * (size - mono.size) / mono.size);
    } else {
        fmt::print("mono: not installed, no comparison\n");
    }
    fmt::print("* save to file is durable (temporary file, flushed to disk, renamed); Mono's is not flushed\n");
    std::filesystem::remove_all(dir);
    return loaded == static_cast<std::size_t>(kRecords) ? 0 : 1;
}
