// bench-catalogue: the catalogue's merge, rebuild and save at 1,000, 10,000 and 100,000 contents
// (in 100, 1,000 and 10,000 categories of ten), and the growth of each per tenfold. The goal is
// linear growth (at most 12x per tenfold), with the save the largest share.
//   merge    the server's answer merged into the kept catalogue (every record modified, each
//            thumbnail looked up in the cache), as at every start
//   rebuild  the runtime categories and items with their request ids (SetCategoryContents
//            without its save)
//   save     both save files written
// Each timed step starts with cold caches (a buffer three times the size of the largest cache
// is written first), as after loading the save files at start-up: otherwise the small
// catalogues run from the cache and the large ones from memory, and the growth shows the cache
// sizes rather than the work. Sizes alternate within each round; medians of the rounds.
//   bench-catalogue [--rounds N]
#include "../BenchArguments.h"
#include "support/TempDirectory.h"
#include "catalog/CharacterManager.h"
#include "core/FileConstants.h"
#include "network/WebManager.h"
#include "persist/SaveManager.h"

#include <engine/core/Clock.h>
#include <engine/core/Engine.h>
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

namespace {

namespace fs = std::filesystem;

constexpr int kContentsPerCategory = 10;
constexpr int kSizes[] = {1'000, 10'000, 100'000};

struct Sample {
    double mergeMs = 0;
    double rebuildMs = 0;
    double saveMs = 0;
};

// Pushes the catalogue out of the processor's caches.
void EvictCaches() {
    static std::vector<char> buffer(96u << 20);
    static char round = 0;
    ++round;
    for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = round;
}

double MillisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A server answer of `contents` calls in categories of ten, with thumbnails and packages.
VxNetwork::ContentsInfoResult Answer(int contents) {
    VxNetwork::ContentsInfoResult answer;
    answer.contents.reserve(contents);
    answer.category.reserve(contents / kContentsPerCategory);
    for (int i = 0; i < contents; ++i) {
        VxNetwork::Content content;
        content.id = fmt::format("g{}_{:06}", i / 1000, i);
        content.name = fmt::format("달보 친구 {}", i);
        content.test = "N";
        content.colorImage = fmt::format("http://127.0.0.1:8000/files/thumbs/{}.png", content.id);
        content.grayImage = fmt::format("http://127.0.0.1:8000/files/thumbs/{}_gray.png", content.id);
        content.file = fmt::format("http://127.0.0.1:8000/files/packages/{}.zip", content.id);
        content.fileVersion = 3;
        if (i % kContentsPerCategory == 0) {
            VxNetwork::Category category;
            category.id = fmt::format("category_{:05}", i / kContentsPerCategory);
            category.name = fmt::format("카테고리 {}", i / kContentsPerCategory);
            category.type = "CALL";
            category.colorImage = fmt::format("http://127.0.0.1:8000/files/thumbs/{}.png", category.id);
            answer.category.push_back(std::move(category));
        }
        answer.category.back().contents.push_back(content.id);
        answer.contents.push_back(std::move(content));
    }
    return answer;
}

// One measurement of a catalogue: kept from an earlier start, merged again, rebuilt, saved.
Sample Measure(CharacterManager& manager, const VxNetwork::ContentsInfoResult& answer) {
    manager.Release();
    manager.SetContentsInfo(answer);  // the kept catalogue

    Sample sample;
    EvictCaches();
    auto start = std::chrono::steady_clock::now();
    manager.SetContentsInfo(answer);
    sample.mergeMs = MillisSince(start);

    EvictCaches();
    start = std::chrono::steady_clock::now();
    manager.RebuildCategoryContents();
    sample.rebuildMs = MillisSince(start);

    EvictCaches();
    start = std::chrono::steady_clock::now();
    manager.SaveData();
    sample.saveMs = MillisSince(start);

    const auto calls = manager.GetCategory(VxNetwork::CategoryType::CALL);
    if (!calls || calls->size() != answer.category.size())
        throw std::runtime_error("the rebuilt catalogue does not hold every category");
    return sample;
}

int Run(int rounds) {
    const TempDirectory folder("dalbo-bench-catalogue");
    const fs::path& dir = folder.Path();
    const engine::PlatformInstall<&engine::PlatformServices::persistentDataPath> dataInstalled(dir);
    FileConstants::_applicationDataPath = dir.string();

    engine::FakeClock clock;
    engine::Engine engine{clock};
    CharacterManager& manager = CharacterManager::Instance();
    SaveManager::Instance();

    std::vector<VxNetwork::ContentsInfoResult> answers;
    for (const int size : kSizes) answers.push_back(Answer(size));
    std::vector<std::vector<Sample>> samples(std::size(kSizes));

    fmt::print("catalogue: {} rounds of merge, rebuild and save at {}, {} and {} contents\n", rounds, kSizes[0],
               kSizes[1], kSizes[2]);
    for (int round = 1; round <= rounds; ++round) {
        // Alternate the order of the sizes, so that none always meets a warmer cache.
        for (std::size_t k = 0; k < std::size(kSizes); ++k) {
            const std::size_t i = round % 2 ? k : std::size(kSizes) - 1 - k;
            samples[i].push_back(Measure(manager, answers[i]));
            const Sample& s = samples[i].back();
            fmt::print("round {} {:>6} contents: merge {:8.2f} ms, rebuild {:8.2f} ms, save {:8.2f} ms\n", round,
                       kSizes[i], s.mergeMs, s.rebuildMs, s.saveMs);
        }
    }
    manager.Release();

    struct Medians {
        double merge, rebuild, save;
    };
    std::vector<Medians> medians;
    for (const auto& perSize : samples) {
        std::vector<double> merge, rebuild, save;
        for (const Sample& s : perSize) {
            merge.push_back(s.mergeMs);
            rebuild.push_back(s.rebuildMs);
            save.push_back(s.saveMs);
        }
        medians.push_back({Median(merge), Median(rebuild), Median(save)});
    }
    double growth = 0;
    for (std::size_t i = 0; i < medians.size(); ++i) {
        const Medians& m = medians[i];
        fmt::print("{:>6} contents, {:>5} categories: merge {:8.2f} ms, rebuild {:8.2f} ms, save {:8.2f} ms "
                   "(save share {:.0f}%)\n",
                   kSizes[i], kSizes[i] / kContentsPerCategory, m.merge, m.rebuild, m.save,
                   100 * m.save / (m.merge + m.rebuild + m.save));
        if (i == 0) continue;
        const Medians& p = medians[i - 1];
        const double merge = m.merge / p.merge, rebuild = m.rebuild / p.rebuild, save = m.save / p.save;
        fmt::print("  growth from {} to {}: merge {:.1f}x, rebuild {:.1f}x, save {:.1f}x\n", kSizes[i - 1], kSizes[i],
                   merge, rebuild, save);
        growth = std::max({growth, merge, rebuild, save});
    }
    const Medians& largest = medians.back();
    fmt::print("RESULT catalogue growth={:.1f} merge_ms={:.1f} rebuild_ms={:.1f} save_ms={:.1f}\n", growth,
               largest.merge, largest.rebuild, largest.save);
    VxNetwork::WebManager::Release();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    engine::CommandLine line;
    line.Value("--rounds", engine::WholeNumber(rounds, 1));
    if (const auto status = ReadBenchArguments("bench-catalogue", "usage: bench-catalogue [--rounds N]\n", line, argc, argv))
        return *status;
    try {
        return Run(rounds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench-catalogue: %s\n", error.what());
        return 1;
    }
}
