#pragma once
// How .NET's System.Collections.Hashtable would hold a set of Int32 keys inserted one by one
// into a new table: its bucket count, its modification count and the order in which its
// serializer lists the keys. Writing these lets a reader rebuild the same table as .NET does.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::nrbf {

struct HashtableLayout {
    std::int32_t hashSize = 0;
    std::int32_t version = 0;
    std::vector<std::size_t> order;  // indices into the inserted keys, in serialization order
};

// Throws std::invalid_argument when a key occurs twice.
HashtableLayout LayOutHashtable(std::span<const std::int32_t> keys);

}  // namespace engine::nrbf
