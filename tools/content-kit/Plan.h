#pragma once
// What a tree holds before anything is drawn or encoded: the categories with their contents
// (ids, Korean names, colours, what each call says, which background it uses) and the
// backgrounds. A plan depends only on the seed and the counts.
//
// Layout: `calls` distinct calls go into call categories of about six (at least three
// categories from three calls on); the first category gets one call from the last, and the
// first call of the first category is listed again at the end of the last, so the default 18
// calls make categories of 7, 6 and 6 listings. `songs` songs go into categories of at most
// five (the default 5: one category).
#include "Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace contentkit {

struct CallPlan {
    std::string id;     // "<group>_<category><item>", e.g. "dalbo_0101"
    std::string group;  // the id's part before the first "_"
    std::string name;
    int number = 0;  // 1, 2, ... over all calls
    Rgba colour;
    std::vector<std::string> script;  // the sentences it says
    std::string backgroundName;
    int randomMax = 1;
    bool useZoom = false;
    double voicePitch = 0.5;  // 0..1
};

struct SongPlan {
    std::string id;  // "song_<category><item>"
    std::string group;
    std::string name;
    int number = 0;
    Rgba colour;
    int seconds = 6;  // the video's length, 4..8
};

struct CategoryPlan {
    std::string id;  // "call_01", "song_01"
    std::string name;
    bool songs = false;
    int number = 0;  // 1, 2, ... within its kind
    Rgba colour;
    std::vector<std::string> contents;
};

struct BackgroundPlan {
    std::string name;
    int variants = 1;  // bundles "<name>/1" .. "<name>/<variants>"
};

struct Plan {
    std::uint64_t seed = 0;
    std::vector<CallPlan> calls;
    std::vector<SongPlan> songs;
    std::vector<CategoryPlan> callCategories;
    std::vector<CategoryPlan> songCategories;
    std::vector<BackgroundPlan> backgrounds;
};

constexpr int kDefaultCalls = 18;
constexpr int kDefaultSongs = 5;
constexpr int kMaxCalls = 200;
constexpr int kMaxSongs = 50;

// `calls` 1..kMaxCalls, `songs` 0..kMaxSongs (checked by the caller).
Plan MakePlan(std::uint64_t seed, int calls, int songs);

// The background names calls are given, in turn.
const std::vector<std::string>& BackgroundNames();

}  // namespace contentkit
