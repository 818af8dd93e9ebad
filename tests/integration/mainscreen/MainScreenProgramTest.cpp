// The real program, headless, against the content server on loopback with the sample tree,
// driven by a script as a user would: a first start (the terms agreed, the tutorial read, then
// the event popups hidden for today), downloads, a call hung up by the hold, a song, the quit
// question; a reserved call asked for at launch; and the parents' area behind the gate.
#include "support/ChildProcess.h"
#include "support/ServedKitTree.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <string>

namespace {

using contentserver::test::ChildProcess;

class MainScreenProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kitTree.Make(21, 6, 1); }
    static void TearDownTestSuite() { kitTree.Remove(); }
    void SetUp() override {
        ASSERT_TRUE(kitTree.Made());
        server.Serve(kitTree.Root());
    }

    // Runs the program with the script; answers its exit status (or -1 when it did not end).
    int RunScript(const std::string& name, const std::string& script, std::vector<std::string> extra = {}) {
        const std::filesystem::path work = runs.Path() / name;
        std::filesystem::create_directories(work);
        { std::ofstream(work / "script.txt") << script; }
        std::vector<std::string> arguments{DALBO_PROGRAM, "--headless", "--data-dir", (runs.Path() / "data").string(),
                                           "--server", "http://127.0.0.1:" + std::to_string(server.Port()),
                                           "--fake-camera=90", "--script", (work / "script.txt").string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        program = std::make_unique<ChildProcess>(arguments, work);
        const std::optional<int> status = program->WaitForExit(std::chrono::seconds(180));
        return status.value_or(-1);
    }
    std::string Log() const { return program ? program->Output() + program->Errors() : ""; }
    // Where `text` first shows in the log, or npos.
    std::size_t At(const std::string& log, const std::string& text) const { return log.find(text); }

    // A first start up to the main screen's tutorial, read to its end.
    static constexpr const char* kFirstStart = R"(
wait-for **/TermsOff 60s
tap **/TermsOff
tap **/PrivacyOff
wait-log 60s change step: Done
wait-for **/Tutorial/Buttons/NextBtn 60s
tap **/Tutorial/Buttons/NextBtn
wait 40
tap **/Tutorial/Buttons/NextBtn
wait 40
tap **/Tutorial/Buttons/NextBtn
wait 40
tap **/Tutorial/Buttons/NextBtn
wait 40
tap **/Tutorial/Buttons/EndBtn
wait-log 5s Tutorial done
)";
    // The server's two events, after the tutorial, hidden for today.
    static constexpr const char* kHideEvents = R"(
wait-for **/NoSeeBtn 20s
tap **/NoSeeBtn
wait 60
wait-for **/NoSeeBtn 20s
tap **/NoSeeBtn
wait 60
)";

    static inline SuiteKitTree kitTree;
    KitTreeServer server;
    TempDirectory runs;
    std::unique_ptr<ChildProcess> program;
};

TEST_F(MainScreenProgramTest, DownloadACallHangItUpByTheHoldPlayASongAndQuit) {
    const int status = RunScript("session", std::string(kFirstStart) + kHideEvents + R"(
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
wait-for **/ControlPanel/Centre/PlayBtn 30s
tap **/PlayBtn
wait-log 5s VideoPlayer Pause!!!
tap **/PlayBtn
wait-log 5s VideoPlayer Resume!!!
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
    ASSERT_NE(At(log, "Event popup:"), std::string::npos);
    EXPECT_LT(At(log, "Tutorial done"), At(log, "Event popup:")) << "the events wait for the tutorial";
}

TEST_F(MainScreenProgramTest, ASongDownloadedOnceStillPlaysOnTheNextStartWithoutNetwork) {
    int status = RunScript("online", std::string(kFirstStart) + kHideEvents + R"(
tap **/RightBtn
wait 10
tap **/song_0101/Item
wait-log 60s Download complete: song_0101
wait 10
quit
)");
    ASSERT_EQ(status, 0) << Log();

    server.Stop();
    status = RunScript("offline", R"(
wait-for **/RightBtn 60s
wait 1s
tap **/RightBtn
wait 10
tap **/song_0101/Item
wait-log 10s Song playing: song_0101
wait-for **/ControlPanel 30s
quit
)");
    const std::string log = Log();
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("IsConnectedNetwork false"), std::string::npos) << "the second start was offline";
    EXPECT_EQ(log.find("StartDownloading"), std::string::npos) << "nothing downloaded again";
}

TEST_F(MainScreenProgramTest, AReservedCallAskedForAtLaunchIsOfferedAfterTheTutorialAndRings) {
    // A first start for a call not yet on the device: the tutorial comes first, then the call is
    // offered for download, downloads and rings.
    int status = RunScript("first", std::string(kFirstStart) + R"(
wait-log 60s Call not downloaded, offered for download: dalbo_0101
wait-for **/PopupMainCommon/Panel/Buttons/PositiveBtnPanel/ConfirmBtn 5s
tap **/PopupMainCommon/Panel/Buttons/PositiveBtnPanel/ConfirmBtn
wait-log 60s Download complete: dalbo_0101
wait-log 10s Ringing: dalbo_0101
wait-log 30s Call connected: dalbo_0101
hold **/CallEndBtn 3.5s
wait-log 5s Call ended by holding the call-end button
quit
)", {"--call", "dalbo_0101"});
    std::string log = Log();
    ASSERT_EQ(status, 0) << log;
    EXPECT_LT(At(log, "Tutorial done"), At(log, "RequestCall contentsId: dalbo_0101")) << "the call waits for the tutorial";
    EXPECT_EQ(At(log, "Event popup:"), std::string::npos) << "the call, not the events that it would close";

    // A later start for the downloaded call: the incoming call is offered and rings.
    status = RunScript("later", R"(
wait-log 60s Incoming call offered: dalbo_0101
wait-for **/ConnectBtn 5s
tap **/ConnectBtn
wait-log 10s Ringing: dalbo_0101
wait 30
quit
)", {"--call", "dalbo_0101"});
    log = Log();
    EXPECT_EQ(status, 0) << log;
    EXPECT_EQ(At(log, "Tutorial done"), std::string::npos) << "no tutorial after the first start";

    // An id the catalogue does not know: the log and a toast say so.
    status = RunScript("unknown", R"(
wait-log 60s RequestCall no_such_call: no call in the catalogue has that id
wait-log 5s Toast: 예약한 통화를 찾을 수 없어요
wait 10
quit
)", {"--call", "no_such_call"});
    log = Log();
    EXPECT_EQ(status, 0) << log;
    EXPECT_EQ(At(log, "Incoming call offered"), std::string::npos);
}

// The text and the active state of the dumped objects whose path ends with `suffix`.
std::vector<nlohmann::json> Dumped(const std::filesystem::path& file, const std::string& suffix) {
    std::ifstream stream(file);
    std::vector<nlohmann::json> found;
    if (!stream) return found;
    for (const nlohmann::json& entry : nlohmann::json::parse(stream)) {
        const std::string path = entry.value("path", "");
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(entry);
    }
    return found;
}

TEST_F(MainScreenProgramTest, AParentPassesTheGateReservesEditsAndDeletesACallAndDeletesItsContent) {
    // The program's working folder is the test's: the dumps go where the test reads them.
    const std::filesystem::path work = runs.Path() / "parents";
    const std::string reservedDump = (work / "reserved.json").string(), editedDump = (work / "edited.json").string();
    const int status = RunScript("parents", std::string(kFirstStart) + kHideEvents + R"(
wait-for **/PhoneList/Viewport/Content/0 120s
tap **/dalbo_0101/Item
wait-log 60s Download complete: dalbo_0101
wait 70
# The gate names blue (--gate-colour): held for 3 seconds it opens the settings.
tap **/SettingBtn
wait-for **/PopupKidsLock/Panel/Buttons/BlueBtn 5s
wait 40
hold **/PopupKidsLock/Panel/Buttons/BlueBtn 3.5s
wait-log 10s Parental gate passed
wait-for **/Setting/SafeArea/Reserve/AddBtn 5s
wait 40
# A reservation of the downloaded call on two days.
tap **/Setting/SafeArea/Reserve/AddBtn
wait-for **/PopupCallReserve/Panel/CategoryBtn 5s
wait 40
tap **/PopupCallReserve/Panel/CategoryBtn
wait-for **/CategoryList/Box/List/Viewport/Content/CallReserveCategoryItem 5s
tap **/CategoryList/Box/List/Viewport/Content/CallReserveCategoryItem
wait 20
tap **/PopupCallReserve/Panel/SongBtn
wait-for **/SongList/Box/List/Viewport/Content/CallReserveCategoryItem 5s
tap **/SongList/Box/List/Viewport/Content/CallReserveCategoryItem
wait 20
tap **/PopupCallReserve/Panel/DayToggles/Day1
tap **/PopupCallReserve/Panel/DayToggles/Day3
wait 10
tap **/PopupCallReserve/Panel/SaveBtn
wait-for **/Reserve/List/Viewport/Content/callReserve0 5s
wait 60
dump-tree )" + reservedDump + R"(
# Edited: five minutes later.
tap **/callReserve0/Panel
wait-for **/PopupCallReserve/Panel/Time/TimeMinute 5s
wait 40
tap **/PopupCallReserve/Panel/Time/TimeMinute
tap **/PopupCallReserve/Panel/SaveBtn
wait 60
dump-tree )" + editedDump + R"(
# Deleted in edit mode, applied on complete.
tap **/Setting/SafeArea/Reserve/RemoveBtn
wait 10
tap **/callReserve0/DeleteBtn
wait 10
tap **/Setting/SafeArea/Reserve/CompleteBtn
wait-for **/Reserve/List/Viewport/Content/ReserveListEmptyItem 5s
# The downloaded call deleted from the downloaded-contents list.
tap **/Setting/SafeArea/Menu/DownloadListBtn
wait-for **/DownloadList/SafeArea/List/Viewport/Content/test0 5s
wait 40
tap **/test0/Panel
wait 10
tap **/DownloadList/SafeArea/Buttons/DeleteBtn
wait-for **/PopupCommon/Panel/Buttons/ConfirmBtn 5s
wait 20
tap **/PopupCommon/Panel/Buttons/ConfirmBtn
wait-for **/DownloadList/SafeArea/Empty 5s
back
wait 60
back
wait 60
wait-for **/dalbo_0101/Item/DownIcon 5s
quit
)", {"--gate-colour", "blue"});
    const std::string log = Log();
    ASSERT_EQ(status, 0) << log;
    const std::vector<nlohmann::json> reserved = Dumped(work / "reserved.json", "callReserve0/Info/Panel/Time");
    ASSERT_EQ(reserved.size(), 1u);
    EXPECT_EQ(reserved[0].value("text", ""), "AM 12:00");
    for (const char* day : {"Mon", "Wed"})
        EXPECT_TRUE(Dumped(work / "reserved.json", std::string("callReserve0/Info/Panel/") + day).at(0).value("active", false)) << day;
    EXPECT_FALSE(Dumped(work / "reserved.json", "callReserve0/Info/Panel/Tue").at(0).value("active", true));
    const std::vector<nlohmann::json> edited = Dumped(work / "edited.json", "callReserve0/Info/Panel/Time");
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].value("text", ""), "AM 12:05");
}

}  // namespace
