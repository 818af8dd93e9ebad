#pragma once
// Object id to record index. Writers number objects from 1 upwards, so small positive ids go
// into a flat table that grows with them; any other id (negative ids of boxed values, or ids
// too large for a stream of this size) goes into a hash map.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

class IdTable {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // Flat slots are offered for ids up to a bound proportional to the stream size (a writer
    // cannot use more ids than the stream has records), so memory stays linear in the input.
    explicit IdTable(std::size_t streamSize) : flatLimit_(streamSize / 2 + 64) {}

    // False when the id is already taken.
    bool Add(std::int32_t id, std::uint32_t index) {
        if (id > 0 && static_cast<std::size_t>(id) < flatLimit_) {
            const auto slot = static_cast<std::size_t>(id);
            if (slot >= flat_.size()) flat_.resize(std::min(std::max(slot + 1, flat_.size() * 2), flatLimit_), kNone);
            if (flat_[slot] != kNone) return false;
            flat_[slot] = index;
            return true;
        }
        return others_.emplace(id, index).second;
    }

    std::uint32_t Find(std::int32_t id) const {
        if (id > 0 && static_cast<std::size_t>(id) < flat_.size()) return flat_[static_cast<std::size_t>(id)];
        auto found = others_.find(id);
        return found == others_.end() ? kNone : found->second;
    }

private:
    std::size_t flatLimit_;
    std::vector<std::uint32_t> flat_;
    std::unordered_map<std::int32_t, std::uint32_t> others_;
};

}  // namespace engine::nrbf
