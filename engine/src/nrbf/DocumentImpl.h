#pragma once
// A parsed document (Document.h): the record pass's nodes (RecordReader.h), and the reading of
// values from them through Item and ObjectView handles. Each object, list and hash table is
// read once, and what reading builds in memory is charged against a budget in proportion to
// the data, so that a hostile stream cannot make the reader allocate without bound.
#include "RecordReader.h"
#include "engine/nrbf/Document.h"

#include <string_view>
#include <utility>
#include <vector>

namespace engine::nrbf {

struct Document::Impl : detail::RecordReader {
    explicit Impl(std::string_view data)
        : RecordReader(data), budget_(64 * static_cast<std::uint64_t>(data.size()) + (1u << 20)) {}

    using RecordReader::Fail;

    // Counts `bytes` more built in memory; fails once the budget is spent.
    void Charge(std::uint64_t bytes, std::size_t offset);

    Item Root();
    std::vector<Item> ListItems(std::uint32_t index);
    std::vector<std::pair<std::int32_t, Item>> HashtableEntries(std::uint32_t index);
    ObjectView Object(std::uint32_t index);
    // A member's value.
    Item ItemOf(const detail::Raw& raw);

    // The whole graph below `item` as values (GraphBuilding.cpp).
    Value ToValue(const Item& item, int depth);

private:
    // Marks a record as read; one met twice would make a shared or cyclic graph, which the
    // save files never hold.
    void Take(detail::Node& node);
    static Item MakeItem(Impl* impl, Item::Kind kind, std::uint64_t payload, std::uint32_t offset);
    Item ItemOfNode(std::uint32_t index, std::uint32_t offset);
    // The array record that a list's or hash table's member refers to, taken.
    detail::Node& ArrayOf(const detail::Node& owner, int member, std::string_view what);
    // The first `count` elements of an array, null runs expanded.
    std::vector<Item> Elements(const detail::Node& array, std::uint32_t count);

    std::uint64_t budget_ = 0;
    std::uint64_t spent_ = 0;
};

}  // namespace engine::nrbf
