/*
 * Keeps integer and text preferences in a map and raises a revision number when the contents
 * change. A derived store can compare revisions to see whether there is anything to write.
 */
#include "engine/platform/MemoryPreferenceStore.h"

namespace engine {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    // get_if gives null when the key holds text, so a value of the other type reads as the
    // default, not as an error.
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : defaultValue;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) { Put(key, value); }

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    // Deleting an absent key changes nothing and leaves the revision alone.
    if (found == values_.end()) return;
    values_.erase(found);
    ++revision_;
}

// Only counts the calls; the values stay in memory.
void MemoryPreferenceStore::Save() { ++saveCount_; }

void MemoryPreferenceStore::ReplaceValues(Values values) {
    values_ = std::move(values);
    // Raised without comparing, even if the new values equal the old ones.
    ++revision_;
}

void MemoryPreferenceStore::Put(std::string_view key, Value value) {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        // Storing an equal value is no change. The comparison includes the type, so the integer 5
        // replaces the text "5" and raises the revision.
        if (found->second == value) return;
        found->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    ++revision_;
}

}  // namespace engine
