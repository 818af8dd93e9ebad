#pragma once
// The settings of the build (server address, support mail, application identifier, ...): text
// values by key. The application supplies the keys with their compiled-in defaults; a host may
// override them, each source over the previous ones:
//   1. a config file of "key = value" lines ('#' starts a comment line; unknown keys are warned
//      about and ignored),
//   2. environment variables DALBO_<KEY> (upper case, '.' and '-' as '_': "server.base_url" is
//      DALBO_SERVER_BASE_URL),
//   3. overrides from the command line (an unknown key is an error).
// Read-only once loaded; safe to read from any thread.
#include "engine/platform/Environment.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class SettingSource { Default, ConfigFile, Environment, CommandLine };

enum class MissingConfigFile {
    Skip,  // a default location that may hold no file
    Fail,  // a file the user named
};

struct SettingsSources {
    std::optional<std::filesystem::path> configFile;
    MissingConfigFile missingConfigFile = MissingConfigFile::Fail;
    EnvironmentLookup environment;  // empty: the environment is not consulted
    std::vector<std::pair<std::string, std::string>> overrides;
};

class Settings {
public:
    using Defaults = std::map<std::string, std::string, std::less<>>;

    // Only the defaults.
    explicit Settings(Defaults defaults);

    // The defaults overridden by the sources, in the order above. Throws SettingsError when the
    // config file cannot be read (or is missing while MissingConfigFile::Fail) or an override
    // names an unknown key.
    static Settings Load(Defaults defaults, const SettingsSources& sources);

    // The environment variable that overrides `key`.
    static std::string EnvironmentName(std::string_view key);

    // The value of a known key; throws SettingsError for a key the application did not define.
    const std::string& Get(std::string_view key) const;
    SettingSource SourceOf(std::string_view key) const;
    std::vector<std::string> Keys() const;

private:
    struct Entry {
        std::string value;
        SettingSource source = SettingSource::Default;
    };

    const Entry& Find(std::string_view key) const;
    void ApplyConfigFile(const std::filesystem::path& file, MissingConfigFile missing);
    void ApplyEnvironment(const EnvironmentLookup& environment);
    void ApplyOverrides(const std::vector<std::pair<std::string, std::string>>& overrides);

    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
