/*
 * Works out the whole content tree as plain data. The counts are first split into category sizes,
 * then the calls and songs are created category by category, with running numbers that go on
 * across categories and select colours, names and backgrounds. The backgrounds come last, because
 * they are collected from the finished calls. All random values come from one generator, so the
 * order of the draws is part of the result: a new draw in the middle changes the values after it.
 */
#include "Plan.h"

#include "Random.h"
#include "Texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace contentkit {
namespace {

// Needs at least one call, because the count is a divisor. 18 calls give (18 + 5) / 6 = 3
// categories of 6, and moving one from the last to the first makes 7, 6, 5. 4 calls give 2, 1, 1,
// where nothing moves, so that the last category is not emptied.
std::vector<int> CallCategorySizes(int calls) {
    const int count = calls < 3 ? calls : std::max(3, (calls + 5) / 6);
    std::vector<int> sizes(static_cast<std::size_t>(count), calls / count);
    for (int i = 0; i < calls % count; ++i) ++sizes[static_cast<std::size_t>(i)];
    if (count >= 2 && sizes.back() > 1) --sizes.back(), ++sizes.front();
    return sizes;
}

// Rounds the number of categories up, so none holds more than five: 7 songs give 2 categories of 4
// and 3, the remainder going to the front ones.
std::vector<int> SongCategorySizes(int songs) {
    if (songs <= 0) return {};
    const int count = (songs + 4) / 5;
    std::vector<int> sizes(static_cast<std::size_t>(count), songs / count);
    for (int i = 0; i < songs % count; ++i) ++sizes[static_cast<std::size_t>(i)];
    return sizes;
}

// The category number is part of the id, so a group that comes back in a later category still gets
// distinct ids: category 2, item 3 ends in "_0203".
std::string ContentId(const std::string& group, int category, int item) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d%02d", category, item);
    return group + "_" + number;
}

std::string CategoryId(const char* kind, int number) {
    char id[32];
    std::snprintf(id, sizeof id, "%s_%02d", kind, number);
    return id;
}

// Names repeat with a number once a list runs out.
std::string Numbered(const std::string& name, std::size_t index, std::size_t available) {
    // With 5 names, index 4 is still round 0 and keeps the plain name; index 5 is round 1 and gets
    // " 2".
    const std::size_t round = index / available;
    return round == 0 ? name : name + " " + std::to_string(round + 1);
}

// Well-spread hues: the golden angle apart.
Rgba Colour(double startHue, int index, float saturation) {
    // fmod brings the sum back into one turn: a start of 300 and index 1 give 437.508, which
    // becomes 77.508.
    return Rgba::FromHsv(static_cast<float>(std::fmod(startHue + index * 137.508, 360.0)), saturation, 0.95f);
}

}  // namespace

const std::vector<std::string>& BackgroundNames() {
    static const std::vector<std::string> names = {"park", "town", "beach", "room"};
    return names;
}

// Both hues are drawn before the loops, so they do not depend on the counts. The song lengths are
// drawn after one pitch per call, so another number of calls also changes the songs' lengths.
Plan MakePlan(std::uint64_t seed, int calls, int songs) {
    Plan plan;
    plan.seed = seed;
    Random random(seed, "plan");
    const double callHue = random.Between(0.0, 360.0);
    const double songHue = random.Between(0.0, 360.0);

    const std::vector<CallTheme>& themes = CallThemes();
    const std::vector<int> callSizes = CallCategorySizes(calls);
    for (std::size_t c = 0; c < callSizes.size(); ++c) {
        const CallTheme& theme = themes[c % themes.size()];
        CategoryPlan category;
        category.number = static_cast<int>(c) + 1;
        category.id = CategoryId("call", category.number);
        category.name = Numbered(theme.category, c, themes.size());
        category.colour = Colour(callHue + 40, category.number, 0.45f);
        for (int item = 1; item <= callSizes[c]; ++item) {
            const std::size_t topicIndex = static_cast<std::size_t>(item - 1);
            const CallTopic& topic = theme.topics[topicIndex % theme.topics.size()];
            CallPlan call;
            call.number = static_cast<int>(plan.calls.size()) + 1;
            call.group = theme.group;
            call.id = ContentId(theme.group, category.number, item);
            call.name = Numbered(topic.name, topicIndex, theme.topics.size());
            call.colour = Colour(callHue, call.number, 0.55f);
            call.script = CallScript(theme, topic);
            // Backgrounds go round in fours and randomMax in threes, so a pair comes back after 12
            // calls: index 5 gets the second background and a randomMax of 3.
            const std::size_t index = static_cast<std::size_t>(call.number - 1);
            call.backgroundName = BackgroundNames()[index % BackgroundNames().size()];
            call.randomMax = 1 + static_cast<int>(index % 3);
            call.useZoom = index % 2 == 0;
            call.voicePitch = random.Real();
            category.contents.push_back(call.id);
            plan.calls.push_back(std::move(call));
        }
        plan.callCategories.push_back(std::move(category));
    }
    // Only the id is listed a second time; `plan.calls` still holds the call once. This has to
    // follow the loop, which fills both the first and the last category.
    if (plan.callCategories.size() >= 2)
        plan.callCategories.back().contents.push_back(plan.callCategories.front().contents.front());

    const std::vector<std::string>& songNames = SongNames();
    const std::vector<int> songSizes = SongCategorySizes(songs);
    for (std::size_t c = 0; c < songSizes.size(); ++c) {
        CategoryPlan category;
        category.songs = true;
        category.number = static_cast<int>(c) + 1;
        category.id = CategoryId("song", category.number);
        category.name = SongCategoryName(category.number);
        category.colour = Colour(songHue + 40, category.number, 0.45f);
        for (int item = 1; item <= songSizes[c]; ++item) {
            SongPlan song;
            song.number = static_cast<int>(plan.songs.size()) + 1;
            song.group = "song";
            song.id = ContentId(song.group, category.number, item);
            const std::size_t index = static_cast<std::size_t>(song.number - 1);
            song.name = Numbered(songNames[index % songNames.size()], index, songNames.size());
            song.colour = Colour(songHue, song.number, 0.55f);
            song.seconds = random.Between(4, 8);
            category.contents.push_back(song.id);
            plan.songs.push_back(std::move(song));
        }
        plan.songCategories.push_back(std::move(category));
    }

    // A background gets as many variants as its most demanding call asks for, and one that no call
    // uses is left out: two calls give "park" with 1 variant and "town" with 2.
    for (const std::string& name : BackgroundNames()) {
        int variants = 0;
        for (const CallPlan& call : plan.calls)
            if (call.backgroundName == name) variants = std::max(variants, call.randomMax);
        if (variants > 0) plan.backgrounds.push_back({name, variants});
    }
    return plan;
}

}  // namespace contentkit
