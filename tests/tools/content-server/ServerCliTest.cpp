/*
 * Runs the real server program as a child process and judges it from outside: by exit status, by
 * what it prints, and by its HTTP answers. Servers are started with --port 0, so the system picks
 * a free port and the test reads it from the line printed at start. Normal messages are read from
 * standard output, while the request log and the reasons for failure are read from standard error.
 * Statuses 0, 2, 3 and 4 tell apart a clean end, bad arguments, an unusable tree and a port that
 * cannot be opened.
 */
#include "support/ChildProcess.h"
#include "SampleTree.h"

#include "HttpClient.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>

namespace contentserver::test {
namespace {

using namespace std::chrono_literals;

class ServerCliTest : public ::testing::Test {
protected:
    // The program's path goes in front, so tests list only the arguments a user would type.
    std::unique_ptr<ChildProcess> Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), DALBO_CONTENT_SERVER);
        return std::make_unique<ChildProcess>(std::move(arguments), output.Path());
    }

    // The port of a server started with --port 0, from the line it prints once it listens.
    static int ListeningPort(ChildProcess& server) {
        // Waits for the end of the start line before reading the output, since a partly written
        // line could lack the port. Gives -1 on a timeout or when no address is found, which
        // callers catch with their check for a port above 0.
        if (!server.WaitForOutput("(Ctrl-C stops)", 10s)) return -1;
        std::smatch match;
        const std::string out = server.Output();
        return std::regex_search(out, match, std::regex("at http://127\\.0\\.0\\.1:(\\d+) ")) ? std::stoi(match[1]) : -1;
    }

    SampleTree sample;
    TempDirectory output{"dalbo-content-server-test"};
};

TEST_F(ServerCliTest, HelpShowsTheRoutesAndSwitches) {
    auto server = Run({"--help"});
    // WaitForExit gives an empty optional on a timeout, which does not equal 0, so a program that
    // hangs fails here too.
    ASSERT_EQ(server->WaitForExit(10s), 0);
    const std::string help = server->Output();
    for (const char* fragment : {"--root DIR", "/cc_data/contents/STORE/DEVICE/VERSION", "--drop-after", "Exit status"})
        EXPECT_NE(help.find(fragment), std::string::npos) << fragment;
}

TEST_F(ServerCliTest, ProblemsEndWithTheirOwnExitStatusAndAReason) {
    // The output folder exists but has no tree.json, so the server gets past the folder check and
    // fails on the file.
    const std::string notATree = output.Path().string();
    struct Case {
        std::vector<std::string> arguments;
        int exit;
        std::string errorFragment;
    };
    // The first three rows are mistakes in the arguments and end with 2. The last has sound
    // arguments but no usable tree and ends with 3.
    const std::vector<Case> cases = {
        {{}, 2, "--root DIR is needed"},
        {{"--root", sample.Root().string(), "--status", "500"}, 2, "bad value \"500\" for --status (expected PATTERN=CODE"},
        {{"--root", sample.Root().string(), "--port"}, 2, "--port needs a value\n(run \"dalbo-content-server --help\""},
        {{"--root", notATree, "--port", "0"}, 3, notATree + "/tree.json is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorFragment);
        auto server = Run(c.arguments);
        EXPECT_EQ(server->WaitForExit(10s), c.exit);
        EXPECT_NE(server->Errors().find(c.errorFragment), std::string::npos) << server->Errors();
    }
}

// The first server stays alive to the end of the test and keeps the port taken while the second
// one tries it.
TEST_F(ServerCliTest, ATakenPortEndsWithStatus4) {
    auto first = Run({"--root", sample.Root().string(), "--port", "0"});
    const int port = ListeningPort(*first);
    ASSERT_GT(port, 0) << first->Errors();
    // The second process gets an output folder of its own, because the first is still running with
    // the shared one.
    TempDirectory secondOutput{"dalbo-content-server-test"};
    ChildProcess second({DALBO_CONTENT_SERVER, "--root", sample.Root().string(), "--port", std::to_string(port)},
                        secondOutput.Path());
    EXPECT_EQ(second.WaitForExit(10s), 4);
    EXPECT_NE(second.Errors().find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos)
        << second.Errors();
}

TEST_F(ServerCliTest, ServesUntilTerminatedAndLogsEachRequest) {
    // Both the usual stop signal and Ctrl-C must lead to an orderly end, so each gets a fresh
    // server.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // The status switch makes one of the two requests fail on purpose, so the log is checked
        // for an injected answer as well as a normal one.
        auto server = Run({"--root", sample.Root().string(), "--port", "0", "--status", "/files/packages/*=503"});
        const int port = ListeningPort(*server);
        ASSERT_GT(port, 0) << server->Errors();
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        EXPECT_EQ(Fetch(base + "/cc/terms/terms").status, 200);
        EXPECT_EQ(Fetch(base + "/files/packages/dalbo_0101.zip").status, 503);
        server->Signal(signal);
        // The log is read only after the exit, when no more lines can be added to it.
        ASSERT_EQ(server->WaitForExit(10s), 0) << server->Errors();
        EXPECT_NE(server->Output().find("stopping"), std::string::npos);
        const std::string log = server->Errors();
        // Byte counts and times vary, so only their form is matched.
        EXPECT_TRUE(std::regex_search(log, std::regex("GET /cc/terms/terms 200 \\d+ bytes \\d+ ms"))) << log;
        EXPECT_TRUE(std::regex_search(log, std::regex("GET /files/packages/dalbo_0101.zip 503 \\d+ bytes"))) << log;
    }
}

}  // namespace
}  // namespace contentserver::test
