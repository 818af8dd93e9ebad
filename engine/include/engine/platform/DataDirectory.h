#pragma once
// The application's data directory on the desktop: where the save files, the preferences, the
// cache and the downloaded contents live.
#include "engine/platform/Environment.h"

#include <filesystem>
#include <stdexcept>

namespace engine {

class DataDirectoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Name of the application's folder inside the user's data folder.
inline constexpr const char* kDataDirectoryName = "dalbo-phone";

// $XDG_DATA_HOME/dalbo-phone, else $HOME/.local/share/dalbo-phone. An empty or relative
// XDG_DATA_HOME is ignored, as the XDG rules ask. Throws DataDirectoryError when neither
// variable gives a usable folder.
std::filesystem::path DefaultDataDirectory(const EnvironmentLookup& environment);

// The data directory to use: `explicitPath` when it is not empty (made absolute), else the
// default. Creates it and checks that a file can be written there; throws DataDirectoryError
// naming the folder, the reason and what to do otherwise.
std::filesystem::path PrepareDataDirectory(const std::filesystem::path& explicitPath,
                                           const EnvironmentLookup& environment);

}  // namespace engine
