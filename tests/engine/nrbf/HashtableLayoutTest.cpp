/*
 * Checks the bucket count, change counter and write order computed for a set of integer keys
 * against fixed expected values. Growth links the three: it enlarges the table, adds to the
 * counter and moves keys to other buckets, which changes the order.
 */
#include "nrbf/HashtableLayout.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using engine::nrbf::LayOutHashtable;

std::vector<std::int32_t> KeysInOrder(const std::vector<std::int32_t>& keys) {
    // The layout's order holds indexes into the input, not keys, so they are mapped back to make
    // the expectations readable.
    const auto layout = LayOutHashtable(keys);
    std::vector<std::int32_t> ordered;
    for (std::size_t index : layout.order) ordered.push_back(keys[index]);
    return ordered;
}

// Expected values as Mono's Hashtable serializer writes them for the same insertions.
TEST(NrbfHashtableLayout, MatchesDotNetBucketsVersionAndOrder) {
    // Even an empty table has 3 buckets.
    EXPECT_EQ(LayOutHashtable({}).hashSize, 3);
    EXPECT_EQ(LayOutHashtable({}).version, 0);

    const std::vector<std::int32_t> two = {100, 101};
    EXPECT_EQ(LayOutHashtable(two).hashSize, 3);
    EXPECT_EQ(LayOutHashtable(two).version, 2);
    EXPECT_EQ(KeysInOrder(two), (std::vector<std::int32_t>{101, 100}));

    // The third insertion grows the table to 7 buckets, which counts as one more change.
    const std::vector<std::int32_t> three = {1, 2, 3};
    EXPECT_EQ(LayOutHashtable(three).hashSize, 7);
    EXPECT_EQ(LayOutHashtable(three).version, 4);
    EXPECT_EQ(KeysInOrder(three), (std::vector<std::int32_t>{3, 2, 1}));

    // Collisions, a negative key and three growths (3, 7, 17, 37).
    const std::vector<std::int32_t> many = {5,   1073741822, 17,  3,   100, 7,   8,   9,   10,  11,  12,  -4, 55,
                                            66,  77,         88,  99,  111, 222, 333, 444, 555, 666, 777, 888};
    // The version is 25 insertions plus 3 growths. The multiples of 37 from 111 to 888 all start
    // at bucket 0 and have to probe onwards. With its sign bit cleared, -4 is 2147483644, which is
    // 18 modulo 37, so it comes just before 17.
    EXPECT_EQ(LayOutHashtable(many).hashSize, 37);
    EXPECT_EQ(LayOutHashtable(many).version, 28);
    EXPECT_EQ(KeysInOrder(many),
              (std::vector<std::int32_t>{777, 222, 55,  66, 100, 99,  333, 666, -4,  17,  1073741822, 88, 77,
                                         12,  11,  10,  9,  8,   7,   5,   555, 3,   888, 444, 111}));
}

TEST(NrbfHashtableLayout, GrowsThroughDotNetPrimes) {
    std::vector<std::int32_t> keys(3000);
    std::iota(keys.begin(), keys.end(), 0);
    const auto layout = LayOutHashtable(keys);
    // At a load factor of 0.72, 4049 buckets take 2915 keys, so 3000 need one more growth.
    EXPECT_EQ(layout.hashSize, 8419);
    EXPECT_EQ(layout.version, 3010);  // 3000 insertions and 10 growths
    EXPECT_EQ(layout.order.size(), keys.size());
}

TEST(NrbfHashtableLayout, RejectsDuplicateKeys) {
    // The equal keys aren't adjacent, so comparing neighbours wouldn't find them.
    EXPECT_THROW(LayOutHashtable(std::vector<std::int32_t>{4, 9, 4}), std::invalid_argument);
}

}  // namespace
