#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class SavefileCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("dalbo-savefile-cli-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }

    void Put(const char* name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Get(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    Outcome Savefile(const std::string& args) const {
        const std::string out = Path("stdout"), err = Path("stderr");
        const std::string command = std::string(DALBO_SAVEFILE_TOOL) + " " + args + " >'" + out + "' 2>'" + err + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Get(out), Get(err)};
    }

    std::filesystem::path dir_;
};

bool OneLine(const std::string& text) {
    return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

TEST_F(SavefileCli, PrintsUsage) {
    const Outcome help = Savefile("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("dalbo-savefile dump FILE"), std::string::npos);
    EXPECT_NE(help.out.find("dalbo-savefile write ROOT JSON_FILE OUT_FILE"), std::string::npos);

    const Outcome none = Savefile("");
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("usage:"), std::string::npos);
    for (const auto& [args, mistake] : std::vector<std::pair<std::string, std::string>>{
             {"dump", "dalbo-savefile: dump needs FILE\nusage:"},
             {"dump a b", "unexpected argument \"b\""},
             {"write appData in.json", "write needs OUT_FILE"},
             {"dump --all a", "unknown option \"--all\""},
             {"show a", "unknown command \"show\""}}) {
        const Outcome wrong = Savefile(args);
        EXPECT_EQ(wrong.exitCode, 2) << args;
        EXPECT_NE(wrong.err.find(mistake), std::string::npos) << wrong.err;
        EXPECT_NE(wrong.err.find("(run \"dalbo-savefile --help\" for the options)"), std::string::npos) << wrong.err;
    }
}

TEST_F(SavefileCli, WritesAndDumps) {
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
    const Outcome write = Savefile("write characterData '" + Path("in.json") + "' '" + Path("characterData") + "'");
    EXPECT_EQ(write.exitCode, 0) << write.err;
    const Outcome dump = Savefile("dump '" + Path("characterData") + "'");
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, json);
}

TEST_F(SavefileCli, FailsWithOneLineOnStderr) {
    Put("in.json", "[]");
    ASSERT_EQ(Savefile("write categoryData '" + Path("in.json") + "' '" + Path("good") + "'").exitCode, 0);
    const std::string good = Get(Path("good"));
    Put("truncated", good.substr(0, good.size() - 3));
    Put("foreign", "PK\x03\x04 a zip, not a save file");
    Put("empty", "");
    Put("bad.json", R"([{"_id": "x"}])");

    const std::vector<std::pair<std::string, const char*>> cases = {
        {"dump '" + Path("truncated") + "'", "is not a readable save file"},
        {"dump '" + Path("foreign") + "'", "not an MS-NRBF stream"},
        {"dump '" + Path("empty") + "'", "the data is empty"},
        {"dump '" + Path("missing") + "'", "cannot open"},
        {"write unknownRoot '" + Path("in.json") + "' '" + Path("out") + "'", "unknown ROOT \"unknownRoot\""},
        {"write categoryData '" + Path("bad.json") + "' '" + Path("out") + "'", "key \"_name\" of VxNetwork.CategoryData is missing"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome run = Savefile(args);
        EXPECT_EQ(run.exitCode, 1) << args;
        EXPECT_TRUE(OneLine(run.err)) << args << ": " << run.err;
        EXPECT_EQ(run.err.rfind("dalbo-savefile: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << args;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
}

}  // namespace
