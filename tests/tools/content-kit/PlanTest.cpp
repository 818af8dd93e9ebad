/*
 * Checks the plan that MakePlan derives from a seed and the numbers of calls and songs, without
 * writing a tree. One test runs a table of counts and compares the category sizes, then the ids,
 * ranges and backgrounds of each plan. The other compares the plans of two seeds.
 */
#include "Plan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace contentkit {
namespace {

std::vector<std::size_t> Listings(const std::vector<CategoryPlan>& categories) {
    std::vector<std::size_t> sizes;
    for (const CategoryPlan& category : categories) sizes.push_back(category.contents.size());
    return sizes;
}

TEST(ContentKitPlan, CountsScaleTheCategories) {
    // With two or more call categories the listings add up to one more than the calls, because one
    // call is listed twice: 18 calls give 7 + 6 + 6 = 19. Song listings add up exactly, as 4 + 4 +
    // 3 = 11.
    struct Case {
        int calls, songs;
        std::vector<std::size_t> callListings, songListings;
    } cases[] = {
        {18, 5, {7, 6, 6}, {5}},           // the default
        {1, 0, {1}, {}},                   // one category: nothing to share
        {2, 1, {1, 2}, {1}},
        {3, 3, {1, 1, 2}, {3}},
        {4, 6, {2, 1, 2}, {3, 3}},
        {30, 11, {7, 6, 6, 6, 6}, {4, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.calls) + " calls, " + std::to_string(c.songs) + " songs");
        const Plan plan = MakePlan(1, c.calls, c.songs);
        EXPECT_EQ(Listings(plan.callCategories), c.callListings);
        EXPECT_EQ(Listings(plan.songCategories), c.songListings);
        EXPECT_EQ(plan.calls.size(), static_cast<std::size_t>(c.calls));
        EXPECT_EQ(plan.songs.size(), static_cast<std::size_t>(c.songs));

        // Shared by calls and songs, so a song may not reuse a call's id either.
        std::set<std::string> ids;
        for (const CallPlan& call : plan.calls) {
            EXPECT_TRUE(ids.insert(call.id).second) << call.id;
            EXPECT_EQ(call.id.substr(0, call.id.find('_')), call.group);
            EXPECT_GE(call.randomMax, 1);
            EXPECT_FALSE(call.script.empty());
        }
        for (const SongPlan& song : plan.songs) {
            EXPECT_TRUE(ids.insert(song.id).second) << song.id;
            EXPECT_GE(song.seconds, 4);
            EXPECT_LE(song.seconds, 8);
        }
        // Every background variant a call can pick is planned.
        std::map<std::string, int> variants;
        for (const BackgroundPlan& background : plan.backgrounds) variants[background.name] = background.variants;
        // operator[] yields 0 for a background that was not planned, which fails here because
        // randomMax is at least 1.
        for (const CallPlan& call : plan.calls) EXPECT_GE(variants[call.backgroundName], call.randomMax) << call.id;
    }
}

TEST(ContentKitPlan, TheSeedChangesLooksNotNames) {
    const Plan a = MakePlan(1, 18, 5), b = MakePlan(2, 18, 5);
    for (std::size_t i = 0; i < a.calls.size(); ++i) {
        EXPECT_EQ(a.calls[i].id, b.calls[i].id);
        EXPECT_EQ(a.calls[i].name, b.calls[i].name);
    }
    // One differing channel is enough; only the first call's colour is compared.
    EXPECT_FALSE(a.calls[0].colour.r == b.calls[0].colour.r && a.calls[0].colour.g == b.calls[0].colour.g &&
                 a.calls[0].colour.b == b.calls[0].colour.b);
}

}  // namespace
}  // namespace contentkit
