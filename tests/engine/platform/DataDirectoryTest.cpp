/*
 * Checks how the data folder is chosen and made ready for use. The choice reads its variables from
 * a FixedEnvironment, so the machine's real ones play no part. Preparing takes an explicit path or
 * falls back to that choice, creates the folder, tries writing to it and returns its absolute
 * path. Failures arrive as DataDirectoryError, and the tests look into its text for the variable,
 * reason or path a user would need.
 */
#include "engine/platform/DataDirectory.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

using engine::DataDirectoryError;
using engine::DefaultDataDirectory;
using engine::FixedEnvironment;
using engine::PrepareDataDirectory;

namespace {

TEST(DataDirectory, DefaultFollowsXdgDataHomeThenHome) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::string expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, so HOME decides in the second and third
    // case just as in the fourth.
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/kim"}}, "/data/dalbo-phone"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/kim"}}, "/home/kim/.local/share/dalbo-phone"},
        {{{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/kim"}}, "/home/kim/.local/share/dalbo-phone"},
        {{{"HOME", "/home/kim"}}, "/home/kim/.local/share/dalbo-phone"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(DefaultDataDirectory(FixedEnvironment(test.environment)), test.expected);
    }
}

TEST(DataDirectory, NoUsableVariableIsAClearError) {
    // The second set has both variables, but an empty HOME and a relative XDG_DATA_HOME are as
    // useless as none.
    for (const auto& environment : {std::map<std::string, std::string>{},
                                    std::map<std::string, std::string>{{"HOME", ""}, {"XDG_DATA_HOME", "x"}}}) {
        try {
            DefaultDataDirectory(FixedEnvironment(environment));
            ADD_FAILURE() << "expected DataDirectoryError";
        } catch (const DataDirectoryError& error) {
            EXPECT_NE(std::string(error.what()).find("HOME"), std::string::npos) << error.what();
        }
    }
}

TEST(DataDirectory, PrepareCreatesTheDefaultOrTheExplicitFolder) {
    TempDirectory folder;
    const auto environment = FixedEnvironment({{"XDG_DATA_HOME", (folder / "xdg").string()}});

    // An empty explicit path selects the default. The xdg folder does not exist yet either, so
    // parents have to be created too.
    EXPECT_EQ(PrepareDataDirectory({}, environment), folder / "xdg" / "dalbo-phone");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "xdg" / "dalbo-phone"));

    const auto explicitFolder = folder / "a" / "b";
    // Paths with and without a trailing slash compare unequal, so this also shows that the slash
    // is dropped.
    EXPECT_EQ(PrepareDataDirectory(explicitFolder.string() + "/", environment), explicitFolder);
    EXPECT_TRUE(std::filesystem::is_directory(explicitFolder));
    EXPECT_TRUE(std::filesystem::is_empty(explicitFolder)) << "the write check leaves nothing behind";
}

TEST(DataDirectory, ARelativeExplicitPathIsMadeAbsolute) {
    TempDirectory folder;
    // The working directory belongs to the whole process, so it is put back before the result is
    // checked.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const auto prepared = PrepareDataDirectory("data", FixedEnvironment({}));
    std::filesystem::current_path(previous);
    EXPECT_EQ(prepared, folder / "data");
}

TEST(DataDirectory, AFolderThatCannotBeMadeOrWrittenIsAClearError) {
    TempDirectory folder;
    WriteFile(folder / "file", "");
    struct Case {
        std::filesystem::path path;
        std::string reason;
    };
    // The first path has a regular file as its parent, the second is a regular file itself; both
    // fail at creation, while /proc gets as far as the write check.
    const Case cases[] = {
        {folder / "file" / "data", "cannot create"},
        {folder / "file", "cannot create"},
        {"/proc", "cannot write to"},  // exists, takes no files, even for root
    };
    for (const Case& test : cases) {
        try {
            PrepareDataDirectory(test.path, FixedEnvironment({}));
            ADD_FAILURE() << "expected DataDirectoryError for " << test.path;
        } catch (const DataDirectoryError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(test.reason), std::string::npos) << text;
            EXPECT_NE(text.find(test.path.string()), std::string::npos) << text;
        }
    }
}

}  // namespace
