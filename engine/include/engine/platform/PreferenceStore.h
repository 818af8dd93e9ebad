#pragma once
// Key-value store of small settings. Setters change the in-memory value at once; Save()
// writes the whole store to its backing (atomically, for the file-backed store).
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void Save() = 0;
};

}  // namespace engine
