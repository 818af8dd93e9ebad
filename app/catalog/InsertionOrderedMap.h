#pragma once
// A map that keeps its entries in the order in which they were first added, with lookups by
// key in constant time. Entries are only ever added, or all cleared.
//
// The entries sit in one vector in order; an open-addressing table of entry numbers (with a
// part of each key's hash, linear probing, at most half full) finds them, so that a lookup in
// a large catalogue touches the table and the one entry it finds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class Key, class Value, class Hash = std::hash<Key>>
class InsertionOrderedMap {
public:
    using Entry = std::pair<Key, Value>;

    // The value under `key`, or nullptr.
    Value* Find(const Key& key) {
        const std::size_t slot = SlotOf(key, HashOf(key));
        return slots_.empty() || slots_[slot].entry == 0 ? nullptr : &entries_[slots_[slot].entry - 1].second;
    }
    const Value* Find(const Key& key) const { return const_cast<InsertionOrderedMap*>(this)->Find(key); }
    bool Contains(const Key& key) const { return Find(key) != nullptr; }
    // Asks the processor to fetch where `key` is looked up, for a lookup soon after: a loop
    // over many keys can let the memory work for several at once.
    void Prefetch(const Key& key) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[HashOf(key) & (slots_.size() - 1)]);
    }

    // Adds `value` under `key` at the end; false (and nothing changes) when the key is present.
    bool TryAdd(const Key& key, Value value) {
        if ((entries_.size() + 1) * 2 > slots_.size()) Rehash(std::max<std::size_t>(16, slots_.size() * 2));
        const std::uint32_t hash = HashOf(key);
        const std::size_t slot = SlotOf(key, hash);
        if (slots_[slot].entry != 0) return false;
        entries_.emplace_back(key, std::move(value));
        slots_[slot] = {static_cast<std::uint32_t>(entries_.size()), hash};
        return true;
    }

    void Clear() {
        entries_.clear();
        slots_.clear();
    }
    void Reserve(std::size_t count) {
        entries_.reserve(count);
        if (count * 2 > slots_.size()) Rehash(TableSizeFor(count));
    }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    // Entries in insertion order. Adding invalidates references to them.
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    struct Slot {
        std::uint32_t entry = 0;  // entry number + 1; 0: empty
        std::uint32_t hash = 0;
    };

    static std::uint32_t HashOf(const Key& key) {
        // Mixed, so that keys whose hash is the key itself (integers) spread as well.
        const auto mixed = static_cast<std::uint64_t>(Hash()(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint32_t>(mixed >> 32);
    }
    static std::size_t TableSizeFor(std::size_t count) {
        std::size_t size = 16;
        while (size < count * 2) size *= 2;
        return size;
    }
    // The slot holding `key`, else the empty slot where it would go.
    std::size_t SlotOf(const Key& key, std::uint32_t hash) const {
        if (slots_.empty()) return 0;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot& candidate = slots_[slot];
            if (candidate.entry == 0 || (candidate.hash == hash && entries_[candidate.entry - 1].first == key))
                return slot;
        }
    }
    void Rehash(std::size_t size) {
        std::vector<Slot> slots(size);
        const std::size_t mask = size - 1;
        for (const Slot& slot : slots_) {
            if (slot.entry == 0) continue;
            std::size_t at = slot.hash & mask;
            while (slots[at].entry != 0) at = (at + 1) & mask;
            slots[at] = slot;
        }
        slots_ = std::move(slots);
    }

    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
};
