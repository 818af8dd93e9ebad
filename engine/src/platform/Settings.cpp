/*
 * Holds the settings as text, each with the source its value came from. The defaults fix the set
 * of known keys; Load then lays the config file, the environment and the command line over them,
 * and a later layer replaces an earlier one. An unknown key is only warned about in the config
 * file, but throws in an override or a lookup.
 */
#include "engine/platform/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <fmt/format.h>

#include <fstream>

namespace engine {

Settings::Settings(Defaults defaults) {
    for (auto& [key, value] : defaults) entries_.emplace(key, Entry{std::move(value), SettingSource::Default});
}

Settings Settings::Load(Defaults defaults, const SettingsSources& sources) {
    Settings settings(std::move(defaults));
    // The order of these steps is the precedence: a key given in all three places ends with the
    // command-line value.
    if (sources.configFile) settings.ApplyConfigFile(*sources.configFile, sources.missingConfigFile);
    if (sources.environment) settings.ApplyEnvironment(sources.environment);
    settings.ApplyOverrides(sources.overrides);
    return settings;
}

std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "DALBO_";
    // Dots and dashes both become underscores, so "push.api-key" is read from DALBO_PUSH_API_KEY.
    // Keys that differ only in these characters or in case would share a variable.
    for (const char c : key) name += (c == '.' || c == '-') ? '_' : text::ToUpper(c);
    return name;
}

const std::string& Settings::Get(std::string_view key) const { return Find(key).value; }

SettingSource Settings::SourceOf(std::string_view key) const { return Find(key).source; }

std::vector<std::string> Settings::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : entries_) keys.push_back(key);
    return keys;
}

const Settings::Entry& Settings::Find(std::string_view key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) throw SettingsError(fmt::format("unknown setting \"{0}\"", key));
    return found->second;
}

void Settings::ApplyConfigFile(const std::filesystem::path& file, MissingConfigFile missing) {
    std::error_code ec;
    // With Skip only a file known to be absent is passed over; one that exists but cannot be read
    // still throws below.
    if (missing == MissingConfigFile::Skip && !std::filesystem::exists(file, ec) && !ec) return;
    std::ifstream in(file);
    // Opening a directory as a stream can succeed on Linux, hence the separate test.
    if (!in || std::filesystem::is_directory(file, ec)) {
        throw SettingsError(fmt::format("cannot read the config file {0}: {1}. Check the path or leave it out.",
                                        file.string(), ec ? ec.message() : "no such file or not readable"));
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string_view text = text::Trim(line);
        if (text.empty() || text.front() == '#') continue;
        // Only the first equals sign splits, so "a = b=c" gives the key "a" and the value "b=c". A
        // "#" counts as a comment only at the start of a line; after a value it belongs to the
        // value.
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            log::Warning("settings: ignoring line {0} of {1}: expected \"key = value\"", number, file.string());
            continue;
        }
        const std::string_view key = text::Trim(text.substr(0, equals));
        const auto found = entries_.find(key);
        if (found == entries_.end()) {
            log::Warning("settings: unknown key \"{0}\" in {1} line {2}, ignored", key, file.string(), number);
            continue;
        }
        // A key given twice in the file keeps its last value, and "key =" sets an empty one.
        found->second = Entry{std::string(text::Trim(text.substr(equals + 1))), SettingSource::ConfigFile};
    }
}

void Settings::ApplyEnvironment(const EnvironmentLookup& environment) {
    for (auto& [key, entry] : entries_) {
        // Walks the known keys rather than the environment, so a misspelt variable goes unnoticed.
        // A variable set to empty text still replaces the value if the lookup returns it.
        if (auto value = environment(EnvironmentName(key))) entry = Entry{std::move(*value), SettingSource::Environment};
    }
}

void Settings::ApplyOverrides(const std::vector<std::pair<std::string, std::string>>& overrides) {
    for (const auto& [key, value] : overrides) {
        const auto found = entries_.find(key);
        if (found == entries_.end()) {
            throw SettingsError(fmt::format("unknown setting \"{0}\"; known settings: {1}", key,
                                            fmt::join(Keys(), ", ")));
        }
        found->second = Entry{value, SettingSource::CommandLine};
    }
}

}  // namespace engine
