#pragma once
// Generates a complete sample content tree (its layout: the README, "Sample content"): the
// five server answers, the call and song packages, the shared resource package with the
// backgrounds and the manifest, thumbnails, event pictures and pages. The same options give
// the same bytes.
//
// The tree is built in a fresh folder beside OUT_DIR and moved into place at the end, so a
// failed run leaves the old tree (or nothing) behind. OUT_DIR must be missing, empty or a
// tree made before (it has a tree.json); anything else is refused.
#include "Plan.h"
#include "Voice.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

namespace contentkit {

struct KitOptions {
    std::uint64_t seed = 1;
    int calls = kDefaultCalls;  // 1..kMaxCalls
    int songs = kDefaultSongs;  // 0..kMaxSongs
    VoiceSource voice = VoiceSource::Auto;
    unsigned threads = 0;  // 0: one per core, at most 8
    std::ostream* progress = nullptr;  // one line per stage, and the summary
};

struct KitSummary {
    int calls = 0;
    int songs = 0;
    int categories = 0;
    int backgrounds = 0;  // background bundles
    int files = 0;
    std::uintmax_t bytes = 0;
    double seconds = 0;
    std::string voice;  // "espeak-ng" or "melody"
};

// False with `error` telling what went wrong and what to do.
bool GenerateTree(const std::filesystem::path& outDir, const KitOptions& options, KitSummary& summary,
                  std::string& error);

}  // namespace contentkit
