// The real program, headless, against the content server on loopback with the sample tree,
// driven by a script as a user would: it boots (the terms agreed, the event popups hidden for
// today), the main screen comes up, two calls download, one rings and is hung up by the hold,
// a song downloads and plays to its end, and the back key's quit question ends the program.
#include "support/SmallKitTree.h"
#include "support/ChildProcess.h"
#include "ContentKit.h"
#include "ContentServer.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

using contentserver::test::ChildProcess;

class MainScreenProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TempDirectory();
        treeMade = GenerateSmallKitTree(folder->Path() / "tree", 21, 6, 1, treeError);
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(treeMade) << treeError;
        std::string error;
        std::optional<contentserver::ContentTree> tree = contentserver::ContentTree::Open(folder->Path() / "tree", error);
        ASSERT_TRUE(tree) << error;
        server = std::make_unique<contentserver::ContentServer>(std::move(*tree));
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
    }

    // Runs the program with the script; answers its exit status (or -1 when it did not end).
    int RunScript(const std::string& name, const std::string& script, std::vector<std::string> extra = {}) {
        const std::filesystem::path work = runs.Path() / name;
        std::filesystem::create_directories(work);
        { std::ofstream(work / "script.txt") << script; }
        std::vector<std::string> arguments{DALBO_PROGRAM, "--headless", "--data-dir", (runs.Path() / "data").string(),
                                           "--server", "http://127.0.0.1:" + std::to_string(server->Port()),
                                           "--fake-camera=90", "--script", (work / "script.txt").string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        program = std::make_unique<ChildProcess>(arguments, work);
        const std::optional<int> status = program->WaitForExit(std::chrono::seconds(180));
        return status.value_or(-1);
    }
    std::string Log() const { return program ? program->Output() + program->Errors() : ""; }

    static inline TempDirectory* folder = nullptr;
    static inline bool treeMade = false;
    static inline std::string treeError;
    std::unique_ptr<contentserver::ContentServer> server;
    TempDirectory runs;
    std::unique_ptr<ChildProcess> program;
};

TEST_F(MainScreenProgramTest, DownloadACallHangItUpByTheHoldPlayASongAndQuit) {
    const int status = RunScript("session", R"(
wait-for **/TermsOff 60s
tap **/TermsOff
tap **/PrivacyOff
wait-log 60s change step: Done
wait-for **/NoSeeBtn 20s
tap **/NoSeeBtn
wait 60
wait-for **/NoSeeBtn 20s
tap **/NoSeeBtn
wait 60
wait-for **/PhoneList/Viewport/Content/0 120s
tap **/dalbo_0101/Item
wait-log 60s Download complete: dalbo_0101
wait 70
tap **/dalbo_0102/Item
wait-log 60s Download complete: dalbo_0102
wait 70
tap **/dalbo_0101/Item
wait-log 5s Ringing: dalbo_0101
wait-log 30s Call connected: dalbo_0101
hold **/CallEndBtn 3.5s
wait-log 5s Call ended by holding the call-end button
wait 60
tap **/RightBtn
wait 10
tap **/song_0101/Item
wait-log 60s Download complete: song_0101
wait 70
tap **/song_0101/Item
wait-log 30s Song playing: song_0101
wait-log 60s Contents ended: song_0101
back
wait-for **/PopupMainCommon 5s
tap **/ConfirmBtn
wait 600
)");
    const std::string log = Log();
    EXPECT_NE(status, -1) << log;
    EXPECT_NE(log.find("Application quit"), std::string::npos) << "the quit question's confirm ends the program";
    EXPECT_EQ(log.find("Another story offered"), std::string::npos) << "a hung-up call offers nothing after it";
}

}  // namespace
