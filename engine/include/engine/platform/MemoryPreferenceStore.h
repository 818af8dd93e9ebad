#pragma once
// Preferences kept in memory only. The test fake of the preference store (it counts Save()
// calls) and the value table behind the file-backed store. A key holds either an integer or a
// text; reading it as the other kind answers the default. Main thread only.
#include "engine/platform/PreferenceStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

class MemoryPreferenceStore : public PreferenceStore {
public:
    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void Save() override;

    int SaveCount() const { return saveCount_; }
    const Values& AllValues() const { return values_; }

protected:
    void ReplaceValues(Values values);
    // Goes up with every change, so a backing store can tell whether it is behind.
    std::uint64_t Revision() const { return revision_; }

private:
    void Put(std::string_view key, Value value);

    Values values_;
    std::uint64_t revision_ = 0;
    int saveCount_ = 0;
};

}  // namespace engine
