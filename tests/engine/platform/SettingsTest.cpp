/*
 * Checks how settings are put together from defaults, a config file, the environment and
 * command-line overrides, where a later source wins over an earlier one. The defaults also decide
 * which keys exist. An unknown key brings a warning in the file but an error from the command line
 * or from Get(). The helpers fill in one source and leave the others as they are, so a case shows
 * the effect of that source alone.
 */
#include "engine/platform/Settings.h"

#include "engine/core/Log.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

using engine::FixedEnvironment;
using engine::LogLevel;
using engine::MissingConfigFile;
using engine::Settings;
using engine::SettingsError;
using engine::SettingSource;
using engine::SettingsSources;

namespace {

// A missing file is an error unless the caller asks for Skip.
SettingsSources ConfigFile(std::filesystem::path file, MissingConfigFile missing = MissingConfigFile::Fail) {
    SettingsSources sources;
    sources.configFile = std::move(file);
    sources.missingConfigFile = missing;
    return sources;
}

SettingsSources Overrides(std::vector<std::pair<std::string, std::string>> overrides) {
    SettingsSources sources;
    sources.overrides = std::move(overrides);
    return sources;
}

// These four keys are the whole known set; the test that counts Keys() relies on the number.
Settings::Defaults AppDefaults() {
    return {{"server.base_url", "http://127.0.0.1:8000"},
            {"probe.url", "http://127.0.0.1:8000/version"},
            {"support.mail", "help@example.com"},
            {"app.id", "com.example.dalbo"}};
}

TEST(Settings, EachSourceOverridesTheOnesBefore) {
    TempDirectory folder;
    // The text also covers a comment line, blanks around the equals sign and blanks at both ends
    // of a line, none of which may reach a key or value.
    WriteFile(folder / "dalbo.conf",
              "# the local content server\n"
              "server.base_url = http://file\n"
              "  probe.url=http://file/probe  \n"
              "support.mail = file@example.com\n");
    // The keys are set in four, three, two and one of the sources in turn. server.base_url is in
    // all of them and takes the flag, while app.id is just in the defaults.
    SettingsSources sources;
    sources.configFile = folder / "dalbo.conf";
    // A fixed list takes the place of the process environment, so the result does not depend on
    // the shell running the test. The unrelated name must not make Load() fail.
    sources.environment = FixedEnvironment({{"DALBO_PROBE_URL", "http://env/probe"},
                                            {"DALBO_SERVER_BASE_URL", "http://env"},
                                            {"DALBO_UNRELATED", "x"}});
    sources.overrides = {{"server.base_url", "http://flag"}};

    const Settings settings = Settings::Load(AppDefaults(), sources);

    EXPECT_EQ(settings.Get("server.base_url"), "http://flag");
    EXPECT_EQ(settings.SourceOf("server.base_url"), SettingSource::CommandLine);
    EXPECT_EQ(settings.Get("probe.url"), "http://env/probe");
    EXPECT_EQ(settings.SourceOf("probe.url"), SettingSource::Environment);
    EXPECT_EQ(settings.Get("support.mail"), "file@example.com");
    EXPECT_EQ(settings.SourceOf("support.mail"), SettingSource::ConfigFile);
    EXPECT_EQ(settings.Get("app.id"), "com.example.dalbo");
    EXPECT_EQ(settings.SourceOf("app.id"), SettingSource::Default);
}

TEST(Settings, EnvironmentNamesAreUpperCaseWithUnderscores) {
    EXPECT_EQ(Settings::EnvironmentName("server.base_url"), "DALBO_SERVER_BASE_URL");
    // Dots and hyphens both become underscores, so keys such as a.b and a-b would share the name
    // DALBO_A_B.
    EXPECT_EQ(Settings::EnvironmentName("app-id"), "DALBO_APP_ID");
    // The two bytes are one accented letter in UTF-8. Upper-casing them one at a time could break
    // the character.
    EXPECT_EQ(Settings::EnvironmentName("caf\xc3\xa9.x9"), "DALBO_CAF\xc3\xa9_X9") << "bytes outside ASCII stay as they are";
}

TEST(Settings, AConfigFileValueMayContainEqualsAndBeEmpty) {
    TempDirectory folder;
    // The line is split at its first equals sign, so the one in ?a=b stays in the value.
    WriteFile(folder / "dalbo.conf", "server.base_url = http://host/?a=b\nsupport.mail =\n");
    const Settings settings = Settings::Load(AppDefaults(), ConfigFile(folder / "dalbo.conf"));
    EXPECT_EQ(settings.Get("server.base_url"), "http://host/?a=b");
    EXPECT_EQ(settings.Get("support.mail"), "");
}

TEST(Settings, UnknownKeysAndMalformedLinesInTheFileAreWarnedAbout) {
    TempDirectory folder;
    // The good line comes last to show that loading goes on after a misspelt key and a line
    // without an equals sign.
    WriteFile(folder / "dalbo.conf", "server.base_uri = http://typo\njust some words\napp.id = com.other\n");
    engine::LogCapture log;

    const Settings settings = Settings::Load(AppDefaults(), ConfigFile(folder / "dalbo.conf"));

    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown key \"server.base_uri\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "line 2"));
    // The misspelt key does not touch the real one, which keeps its default.
    EXPECT_EQ(settings.Get("server.base_url"), "http://127.0.0.1:8000");
    EXPECT_EQ(settings.Get("app.id"), "com.other");
    EXPECT_EQ(settings.Keys().size(), 4u) << "unknown keys are not added";
}

TEST(Settings, AMissingConfigFileIsSkippedOnlyWhenAllowed) {
    TempDirectory folder;
    const auto missing = folder / "absent.conf";

    EXPECT_EQ(Settings::Load(AppDefaults(), ConfigFile(missing, MissingConfigFile::Skip))
                  .Get("app.id"),
              "com.example.dalbo");
    try {
        Settings::Load(AppDefaults(), ConfigFile(missing));
        ADD_FAILURE() << "expected SettingsError";
    } catch (const SettingsError& error) {
        // The message must name the path, so that the user can tell which file was looked for.
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos) << error.what();
    }
    // The path exists but cannot be read as a file; that counts as an error too.
    EXPECT_THROW(Settings::Load(AppDefaults(), ConfigFile(folder.Path())), SettingsError) << "a folder";
}

TEST(Settings, UnknownKeysFromTheCommandLineOrTheCodeAreErrors) {
    try {
        Settings::Load(AppDefaults(), Overrides({{"server.url", "http://x"}}));
        ADD_FAILURE() << "expected SettingsError";
    } catch (const SettingsError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("server.url"), std::string::npos) << text;
        // Listing the known keys lets the user spot the right spelling.
        EXPECT_NE(text.find("server.base_url"), std::string::npos) << "names the known keys: " << text;
    }
    // A key the code asks for by mistake throws instead of yielding an empty text.
    EXPECT_THROW(Settings(AppDefaults()).Get("nothing"), SettingsError);
}

}  // namespace
