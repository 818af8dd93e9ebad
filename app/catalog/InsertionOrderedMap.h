#pragma once
// A map that keeps its entries in the order in which they were first added, with lookups by
// key in constant time. Entries are only ever added, or all cleared.
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

template <class Key, class Value, class Hash = std::hash<Key>>
class InsertionOrderedMap {
public:
    using Entry = std::pair<Key, Value>;

    // The value under `key`, or nullptr.
    Value* Find(const Key& key) {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }
    const Value* Find(const Key& key) const { return const_cast<InsertionOrderedMap*>(this)->Find(key); }
    bool Contains(const Key& key) const { return index_.contains(key); }

    // Adds `value` under `key` at the end; false (and nothing changes) when the key is present.
    bool TryAdd(const Key& key, Value value) {
        if (!index_.try_emplace(key, entries_.size()).second) return false;
        entries_.emplace_back(key, std::move(value));
        return true;
    }

    void Clear() {
        entries_.clear();
        index_.clear();
    }
    void Reserve(std::size_t count) {
        entries_.reserve(count);
        index_.reserve(count);
    }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    // Entries in insertion order. Adding invalidates references to them.
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<Key, std::size_t, Hash> index_;
};
