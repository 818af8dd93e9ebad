// The catalogue's maps: insertion order, constant-time lookups through the table as it grows.
#include "catalog/InsertionOrderedMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Multiplying by 7919, which shares no factor with 5000, visits every remainder from 0 to 4999
// once in scattered order: id_0, id_2919, id_838 and so on. The keys are therefore distinct, and a
// map that iterated in sorted or hash order would fail the walk below.
TEST(InsertionOrderedMap, KeepsTheFirstOrderAndFindsEveryKeyAsItGrows) {
    InsertionOrderedMap<std::string, int> map;
    EXPECT_EQ(map.Find("a"), nullptr);
    std::vector<std::string> keys;
    for (int i = 0; i < 5000; ++i) keys.push_back("id_" + std::to_string((i * 7919) % 5000));
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(map.TryAdd(keys[i], i));
    // The loop below still expects 42 at this position, which shows that the refused call did not
    // store -1.
    EXPECT_FALSE(map.TryAdd(keys[42], -1));  // present: unchanged
    ASSERT_EQ(map.Size(), 5000u);
    int position = 0;
    for (const auto& [key, value] : map) {
        EXPECT_EQ(key, keys[position]);
        EXPECT_EQ(value, position);
        ++position;
    }
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(*map.Find(keys[i]), i);
    // The remainders stop at 4999, so this key was never added.
    EXPECT_EQ(map.Find("id_5000"), nullptr);
    EXPECT_EQ(map.Find(""), nullptr);

    map.Clear();
    EXPECT_TRUE(map.Empty());
    EXPECT_EQ(map.Find(keys[0]), nullptr);
    // A cleared map must accept a key it held before, now with a new value.
    EXPECT_TRUE(map.TryAdd(keys[0], 9));
    EXPECT_EQ(*map.Find(keys[0]), 9);
}

TEST(InsertionOrderedMap, IntegerKeysThatCollideInTheirLowBitsSpreadToo) {
    InsertionOrderedMap<int, int> map;
    // Reserving far fewer than the 2000 entries added makes the table grow past its reservation
    // while it holds these keys.
    map.Reserve(100);
    // Shifting by 16 leaves the low 16 bits zero in every key, so a table indexed by the raw low
    // bits would put them all in one slot. The largest, 1999 << 16, still fits in an int.
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(map.TryAdd(i << 16, i));
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(*map.Find(i << 16), i);
    EXPECT_FALSE(map.Contains(1));
    EXPECT_TRUE(map.Contains(5 << 16));
}

}  // namespace
