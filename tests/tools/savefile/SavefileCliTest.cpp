/*
 * Runs the dalbo-savefile program as a child process and judges it by its exit status, standard
 * output and standard error. Each test puts its input files into a temporary folder, starts the
 * tool through the fixture and compares the captured outcome. The tests keep three statuses apart:
 * 0 for success, 1 for a file or root the tool cannot handle, and 2 for a wrong command line.
 */
#include "support/Files.h"
#include "support/RunProcess.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Outcome = dalbo::interop::ProcessResult;
using Arguments = std::vector<std::string>;

class SavefileCli : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    void Put(const char* name, const std::string& bytes) const { WriteFile(Path(name), bytes); }

    // Takes the arguments by value because the program's path is inserted in front; the case
    // tables keep listing only what follows the program name.
    static Outcome Savefile(Arguments args) {
        args.insert(args.begin(), DALBO_SAVEFILE_TOOL);
        return dalbo::interop::RunProcess(args);
    }

    TempDirectory dir_{"dalbo-savefile-cli"};
};

// The first newline must also be the last character: "a\n" passes (1 == 2 - 1), "a\nb\n" fails (1
// against 3). The empty check comes first because back() on an empty string is undefined.
bool OneLine(const std::string& text) {
    return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

TEST_F(SavefileCli, PrintsUsage) {
    const Outcome help = Savefile({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("dalbo-savefile dump FILE"), std::string::npos);
    EXPECT_NE(help.out.find("dalbo-savefile write ROOT JSON_FILE OUT_FILE"), std::string::npos);

    const Outcome none = Savefile({});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("usage:"), std::string::npos);
    // The first entry also pins the program's prefix and that the usage text starts on the line
    // right after the mistake.
    for (const auto& [args, mistake] : std::vector<std::pair<Arguments, std::string>>{
             {{"dump"}, "dalbo-savefile: dump needs FILE\nusage:"},
             {{"dump", "a", "b"}, "unexpected argument \"b\""},
             {{"write", "appData", "in.json"}, "write needs OUT_FILE"},
             {{"dump", "--all", "a"}, "unknown option \"--all\""},
             {{"show", "a"}, "unknown command \"show\""}}) {
        const Outcome wrong = Savefile(args);
        EXPECT_EQ(wrong.exitCode, 2) << args.front();
        EXPECT_NE(wrong.err.find(mistake), std::string::npos) << wrong.err;
        EXPECT_NE(wrong.err.find("(run \"dalbo-savefile --help\" for the options)"), std::string::npos) << wrong.err;
    }
}

TEST_F(SavefileCli, WritesAndDumps) {
    // The dump must give this text back byte for byte, so key order, indentation and the final
    // newline all count. 9007199254740993 is 2^53 + 1, which a double would round to
    // 9007199254740992; null and "" must also stay distinct.
    const std::string json = R"([
  {
    "_id": "dalbo_01",
    "_name": "달보와 공룡",
    "_test": null,
    "_colorImage": "http://example.com/c.png",
    "_grayImage": "",
    "_file": "http://example.com/dalbo_01.zip",
    "_fileVersion": 9007199254740993,
    "_needDownload": true,
    "_needDownloadContent": false
  }
]
)";
    Put("in.json", json);
    const Outcome write = Savefile({"write", "characterData", Path("in.json"), Path("characterData")});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    const Outcome dump = Savefile({"dump", Path("characterData")});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, json);
}

TEST_F(SavefileCli, FailsWithOneLineOnStderr) {
    Put("in.json", "[]");
    // An ASSERT, since the truncated case below is cut from this file and means nothing without
    // it.
    ASSERT_EQ(Savefile({"write", "categoryData", Path("in.json"), Path("good")}).exitCode, 0);
    const std::string good = ReadFile(Path("good"));
    Put("truncated", good.substr(0, good.size() - 3));
    Put("foreign", "PK\x03\x04 a zip, not a save file");
    Put("empty", "");
    Put("bad.json", R"([{"_id": "x"}])");

    const std::vector<std::pair<Arguments, const char*>> cases = {
        {{"dump", Path("truncated")}, "is not a readable save file"},
        {{"dump", Path("foreign")}, "not an MS-NRBF stream"},
        {{"dump", Path("empty")}, "the data is empty"},
        {{"dump", Path("missing")}, "cannot open"},
        {{"write", "unknownRoot", Path("in.json"), Path("out")}, "unknown ROOT \"unknownRoot\""},
        {{"write", "categoryData", Path("bad.json"), Path("out")}, "key \"_name\" of VxNetwork.CategoryData is missing"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome run = Savefile(args);
        EXPECT_EQ(run.exitCode, 1) << args.back();
        EXPECT_TRUE(OneLine(run.err)) << args.back() << ": " << run.err;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(run.err.rfind("dalbo-savefile: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << args.back();
    }
    // Both failing write cases name this path, so a refused write must leave no output file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
}

}  // namespace
