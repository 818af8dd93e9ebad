/*
 * Checks the order and the uniqueness of the dependency lists BundleManifest computes from literal
 * maps, with ElementsAre making the order part of the contract.
 */
#include "engine/assets/BundleManifest.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Nearest level first: "skin" also leads to "shared", yet "voice" comes before it because "call"
// names "voice" directly. A depth-first walk would give skin, shared, voice.
TEST(BundleManifestTest, AllDependenciesAreTheDirectOnesThenTheirsEachOnce) {
    const BundleManifest manifest({
        {"call", {"skin", "voice"}},
        {"skin", {"shared", "voice"}},
        {"voice", {"shared"}},
        {"shared", {}},
    });
    EXPECT_THAT(manifest.GetDirectDependencies("call"), ElementsAre("skin", "voice"));
    EXPECT_THAT(manifest.GetAllDependencies("call"), ElementsAre("skin", "voice", "shared"));
    EXPECT_THAT(manifest.GetAllDependencies("shared"), IsEmpty());
    EXPECT_THAT(manifest.GetAllDependencies("unknown"), IsEmpty());
    EXPECT_THAT(manifest.GetDirectDependencies("unknown"), IsEmpty());
}

TEST(BundleManifestTest, ACycleEndsAtTheBundleItself) {
    // From "c" the walk reaches "b" both directly and through "a", and "b" leads back to "c";
    // neither repeat may show up.
    const BundleManifest manifest({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a", "b"}}});
    EXPECT_THAT(manifest.GetAllDependencies("a"), ElementsAre("b", "c"));
    EXPECT_THAT(manifest.GetAllDependencies("c"), ElementsAre("a", "b"));
}

}  // namespace
}  // namespace engine::test
