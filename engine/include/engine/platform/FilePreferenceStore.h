#pragma once
// Preferences kept in a JSON file in the data directory (an object: key -> integer or text).
// The file is read once, at construction; a damaged file is logged, moved aside to
// "<name>.corrupt" and the store starts empty. Save() replaces the file atomically when
// something changed since the last save; a failed save is logged, the old file stays as it
// was and the values stay in memory for the next Save(). Main thread only.
#include "engine/platform/MemoryPreferenceStore.h"

#include <filesystem>

namespace engine {

class FilePreferenceStore final : public MemoryPreferenceStore {
public:
    // The store's usual file name inside the data directory.
    static constexpr const char* kFileName = "prefs.json";

    explicit FilePreferenceStore(std::filesystem::path file);

    void Save() override;
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::uint64_t savedRevision_ = 0;
};

}  // namespace engine
