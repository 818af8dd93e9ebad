/*
 * Serves one sample tree with both nginx and the content server and compares their answers to the
 * same requests. The base fixture starts the content server in this process; SetUp then starts
 * nginx as a child through run-local.sh on a second port. Tests fetch each path from both
 * addresses and compare status, body and the headers that matter to a client. Where nginx is not
 * installed the tests are skipped, not failed.
 */
#include "support/ChildProcess.h"
#include "ServingFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace contentserver::test {
namespace {

using namespace std::chrono_literals;

// The folder is a macro set by the build, so the script is found whatever the working directory
// is.
const std::string kDeployDir = DALBO_DEPLOY_NGINX_DIR;

// Gives the first of the two paths that is executable, or an empty string, which SetUp takes as
// not installed.
std::string NginxBinary() {
    for (const char* candidate : {"/usr/sbin/nginx", "/usr/bin/nginx"})
        if (::access(candidate, X_OK) == 0) return candidate;
    return {};
}

// Debian's nginx started by deploy/nginx/run-local.sh on the sample tree, baked for its port.
class NginxParityTest : public ServingTest {
protected:
    void SetUp() override {
        ServingTest::SetUp();
        // The skip leaves SetUp at once with nginx still null. TearDown runs all the same and has
        // to allow for that.
        if (NginxBinary().empty()) GTEST_SKIP() << "nginx is not installed (apt-get install nginx); the parity test needs it";
        nginxPort = FreeLoopbackPort();
        ASSERT_GT(nginxPort, 0);
        nginx = std::make_unique<ChildProcess>(
            std::vector<std::string>{kDeployDir + "/run-local.sh", sample.Root().string(), std::to_string(nginxPort),
                                     (work.Path() / "nginx").string()},
            work.Path());
        ASSERT_TRUE(nginx->Started());
        // A started process is not yet a listening one. Without this wait the first fetch could be
        // refused; on a timeout the child's output is shown.
        ASSERT_TRUE(WaitUntilListening(nginxPort, 20s)) << nginx->Output() << nginx->Errors();
    }
    void TearDown() override {
        if (!nginx) return;
        // SIGQUIT asks nginx for a graceful stop, and waiting for the exit keeps it from outliving
        // the test's folders.
        nginx->Signal(SIGQUIT);
        EXPECT_TRUE(nginx->WaitForExit(20s).has_value()) << "nginx did not stop";
    }

    std::string NginxHost() const { return "127.0.0.1:" + std::to_string(nginxPort); }

    // Declared before the child so that it is destroyed after it: members go in reverse order, and
    // nginx has its working folder in here.
    TempDirectory work{"dalbo-content-server-test"};
    int nginxPort = 0;
    std::unique_ptr<ChildProcess> nginx;
};

// The application's requests (version 2.3.0, store "G", device ids as the application encodes
// them into one path segment), then what the answers point at.
TEST_F(NginxParityTest, TheApplicationsRequestsGetTheSameAnswersFromBothServers) {
    // The encoded device ids are the hard rows. "a%2Fb" holds an encoded slash and "%2E%2E" an
    // encoded "..", and both must count as one device segment and not as path structure.
    const char* paths[] = {
        "/cc/terms/terms",
        "/cc/terms/privacy",
        "/cc/version/2.3.0/G/abc",
        "/cc_data/contents/G/abc/2.3.0",
        "/cc_data/songs/G/abc/2.3.0",
        "/cc/version/2.3.0/G/%ED%95%9C",
        "/cc_data/contents/G/a%2Fb/2.3.0",
        "/cc_data/songs/G/%2E%2E/2.3.0",
        "/files/packages/dalbo_0101.zip",
        "/files/thumbs/dalbo_0101_color.png",
        "/files/pages/notice.html",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const HttpAnswer fromNginx = Fetch("http://" + NginxHost() + path);
        // The content server is asked for the address nginx was baked for, as a proxy in
        // front of it would: both answers must then match byte for byte.
        HttpRequest request{Url(path)};
        // Answers carry absolute addresses. With its own Host the content server would be expected
        // to write its own port into them, and the bodies would differ.
        request.headers = {"Host: " + NginxHost()};
        const HttpAnswer fromServer = Fetch(request);
        ASSERT_EQ(fromNginx.curlCode, 0) << fromNginx.curlError;
        ASSERT_EQ(fromServer.curlCode, 0) << fromServer.curlError;
        EXPECT_EQ(fromNginx.status, 200);
        EXPECT_EQ(fromServer.status, 200);
        // Compared as a bool so that a mismatch prints the first 200 characters and not two whole
        // packages.
        EXPECT_TRUE(fromNginx.body == fromServer.body) << fromNginx.body.substr(0, 200) << "\n" << fromServer.body.substr(0, 200);
        EXPECT_EQ(fromNginx.Header("content-type"), fromServer.Header("content-type"));
        EXPECT_EQ(fromNginx.Header("content-length"), fromServer.Header("content-length"));
    }
    // Equal bodies could still both hold the unreplaced base token, so this checks that a real
    // address came out.
    EXPECT_NE(Fetch("http://" + NginxHost() + "/cc_data/contents/G/abc/2.3.0").body.find(
                  "http://" + NginxHost() + "/files/packages/dalbo_0101.zip"),
              std::string::npos);
}

// These cover existing files outside files/, routes with a segment too many, missing or empty, a
// missing file, a folder, and ".." both plain and encoded. Fetch sends the paths unnormalized, so
// the ".." does reach the servers.
TEST_F(NginxParityTest, BothRefuseTheSamePaths) {
    const char* paths[] = {
        "/tree.json",
        "/secret.txt",
        "/api/terms.json",
        "/cc/terms/terms/",
        "/cc/version/2.3.0/G",
        "/cc_data/contents/G//2.3.0",
        "/cc_data/songs/G/abc/2.3.0/x",
        "/files/packages/missing.zip",
        "/files/packages/",
        "/files/../tree.json",
        "/files/%2e%2e/secret.txt",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Fetch("http://" + NginxHost() + path).status, 404);
        EXPECT_EQ(Fetch(Url(path)).status, 404);
    }
}

TEST_F(NginxParityTest, BothAnswerRangesOfAPackageAlike) {
    // The package has 300 * 1024 + 17 = 307217 bytes. An end of 999999999 is cut to the last byte,
    // 307216, which gives 7217 bytes; "-10" means the last ten, and "307000-" gives the final 217.
    for (const char* range : {"1000-1999", "300000-999999999", "-10", "307000-"}) {
        SCOPED_TRACE(range);
        HttpRequest fromNginx{"http://" + NginxHost() + "/files/packages/dalbo_0101.zip"};
        HttpRequest fromServer{Url("/files/packages/dalbo_0101.zip")};
        fromNginx.range = fromServer.range = range;
        const HttpAnswer nginxAnswer = Fetch(fromNginx), serverAnswer = Fetch(fromServer);
        EXPECT_EQ(nginxAnswer.status, 206);
        EXPECT_EQ(serverAnswer.status, 206);
        EXPECT_TRUE(nginxAnswer.body == serverAnswer.body) << nginxAnswer.body.size() << " / " << serverAnswer.body.size();
        // Content-Range states the range actually sent and the full size, so it shows whether both
        // servers cut the open and oversized ranges alike.
        EXPECT_EQ(nginxAnswer.Header("content-range"), serverAnswer.Header("content-range"));
    }
}

}  // namespace
}  // namespace contentserver::test
