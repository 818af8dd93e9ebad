/*
 * Calls the C2SPacket request builders against a local content server, then compares what the
 * server was asked for with what the observers heard. The tests share the fixture's `content`
 * server, the `typed` and `observer` records, the `files` folder and the request manager. An
 * accepted request needs frames to be stepped before its answer is heard, so those tests send,
 * settle and then check. A refused request is judged straight after the call by its log lines and
 * the manager's counts, and some frames are stepped later to show that no answer follows.
 */
#include "ServerApiFixture.h"

#include "network/C2SPacket.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

namespace {

using namespace apitest;

class C2SPacketTest : public ServerApiTest {
protected:
    // Steps frames until the observers have heard as many responses as the server has
    // answered, so that nothing is still under way; false when one of them hangs.
    bool Settle(std::size_t expected) { return StepUntilSeen(expected) && Manager().ActiveCount() == 0; }
};

// Version 2.3.0 (the build's), store "G", device id "abc".
TEST_F(C2SPacketTest, ApiRequestsGoToTheirPathsWithTheirProtocolIds) {
    struct Case {
        std::function<void()> send;
        const char* path;
        C2S seqId;
    };
    const Case cases[] = {
        {&C2SPacket::SendRequest_Agreement, "/cc/terms/terms", C2S::C_AGREEMENT},
        {&C2SPacket::SendRequest_Privacy, "/cc/terms/privacy", C2S::C_PRIVACY},
        {&C2SPacket::SendRequest_AppVersion, "/cc/version/2.3.0/G/abc", C2S::C_APPVERSION},
        {&C2SPacket::SendRequest_Contents, "/cc_data/contents/G/abc/2.3.0", C2S::C_CONTENTS},
        {&C2SPacket::SendRequest_Songs, "/cc_data/songs/G/abc/2.3.0", C2S::C_SONGS},
    };
    // Each request is settled before the next is sent, so the last entries of `typed.seen` and
    // `content.Targets()` belong to the current case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::size_t before = typed.seen.size();
        c.send();
        // The manager's address is read before any frame is stepped, while this request is the
        // latest one given to it.
        EXPECT_EQ(Manager().GetURL(), content.Base() + c.path);
        ASSERT_TRUE(Settle(before + 1));
        // Checked exactly because a second answer to the same request would make `back()` pass
        // unnoticed.
        ASSERT_EQ(typed.seen.size(), before + 1);
        EXPECT_EQ(typed.seen.back().seqId, c.seqId);
        EXPECT_EQ(typed.seen.back().status, WebStatusCode::OK);
        ASSERT_FALSE(content.Targets().empty());
        EXPECT_EQ(content.Targets().back(), c.path);
    }
    // Five cases must leave five targets; a repeated or additional request would raise the count.
    EXPECT_EQ(content.Targets().size(), std::size(cases));
}

// The device id is one path segment whatever it holds; the server sees it percent-encoded.
TEST_F(C2SPacketTest, OddDeviceIdsStayOnePathSegment) {
    // The device id ends the version path but sits before the version in the contents path, so
    // both positions are covered.
    struct Case {
        const char* deviceId;
        const char* versionPath;
        const char* contentsPath;
    };
    // Each id holds something that would change the request if sent raw: `/` adds a segment, `?`
    // starts a query, `#` a fragment, and a line break ends the request line. `..` would step up a
    // folder, so even its dots are encoded, as `%2E%2E`. The Korean letter becomes its three UTF-8
    // bytes, ED 95 9C.
    const Case cases[] = {
        {"a/b", "/cc/version/2.3.0/G/a%2Fb", "/cc_data/contents/G/a%2Fb/2.3.0"},
        {"a b", "/cc/version/2.3.0/G/a%20b", "/cc_data/contents/G/a%20b/2.3.0"},
        {"한", "/cc/version/2.3.0/G/%ED%95%9C", "/cc_data/contents/G/%ED%95%9C/2.3.0"},
        {"..", "/cc/version/2.3.0/G/%2E%2E", "/cc_data/contents/G/%2E%2E/2.3.0"},
        {"x?y#z", "/cc/version/2.3.0/G/x%3Fy%23z", "/cc_data/contents/G/x%3Fy%23z/2.3.0"},
        {"a\r\nHost: evil", "/cc/version/2.3.0/G/a%0D%0AHost%3A%20evil",
         "/cc_data/contents/G/a%0D%0AHost%3A%20evil/2.3.0"},
    };
    // Grows by one path per request, so its size is also the number of answers to wait for: 1 and
    // 2 for the first id, up to 12 after the sixth.
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SetDeviceId(c.deviceId);
        C2SPacket::SendRequest_AppVersion();
        expected.push_back(c.versionPath);
        ASSERT_TRUE(Settle(expected.size())) << c.deviceId;
        C2SPacket::SendRequest_Contents();
        expected.push_back(c.contentsPath);
        ASSERT_TRUE(Settle(expected.size())) << c.deviceId;
    }
    // Comparing whole lists also proves the order, which holds because each request is settled
    // before the next one starts.
    EXPECT_EQ(content.Targets(), expected);
}

// Downloads fetch the server's absolute address into the file, under the caller's id.
TEST_F(C2SPacketTest, DownloadsFetchTheirAddressIntoTheFile) {
    using Builder = void (*)(std::int32_t, const std::string&, const std::string&);
    // `type` is a reference because `std::type_info` cannot be copied; the object a `typeid`
    // yields lives until the program ends.
    struct Case {
        Builder send;
        C2S seqId;
        const std::type_info& type;
        const char* target;    // the address's path and query as the server gets it
        const char* fromPath;  // ... as given by a server answer
    };
    // In three cases the two paths are equal, so plain characters and the query `?v=3` must pass
    // unchanged. The thumbnail has Korean letters and a space in its name, which must arrive
    // percent-encoded, the space as `%20`.
    const Case cases[] = {
        {&C2SPacket::SendRequest_Download, C2S::C_CONTENTS_DOWNLOAD, typeid(H_CONTENTSDOWNLOAD),
         "/AssetBundle/ab_12.zip?v=3", "/AssetBundle/ab_12.zip?v=3"},
        {&C2SPacket::SendRequest_RecoveryDownload, C2S::C_CONTENTS_RECOVERY_DOWNLOAD,
         typeid(H_CONTENTSRECOVERYDOWNLOAD), "/old/ab_13.zip", "/old/ab_13.zip"},
        {&C2SPacket::SendRequest_ThumbDownload, C2S::C_THUMB_DOWNLOAD, typeid(H_THUMBDOWNLOAD),
         "/thumb/%EB%8B%AC%EB%B3%B4%20%EC%B9%9C%EA%B5%AC.png", "/thumb/달보 친구.png"},
        {&C2SPacket::SendRequest_ResourceDownload, C2S::C_RESOURCE_DOWNLOAD, typeid(H_RESOURCEDOWNLOAD),
         "/res/resource.zip", "/res/resource.zip"},
    };
    // Serves as both request id and file name, running from 40 to 43, so an answer or file that
    // belongs to another case is noticed.
    std::int32_t requestId = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The body names its own target, so the file's contents show which address was fetched.
        content.Serve(c.target, std::string("package of ") + c.target);
        // The test does not create these two folders itself before asking for the download.
        const std::filesystem::path file = files.Path() / "AssetBundle" / "Compress" / std::to_string(requestId);
        const std::size_t before = typed.seen.size();
        c.send(requestId, content.Base() + c.fromPath, file.string());
        ASSERT_TRUE(Settle(before + 1));
        const Seen& seen = typed.seen.back();
        EXPECT_EQ(seen.status, WebStatusCode::OK);
        EXPECT_EQ(seen.seqId, c.seqId);
        // Compares the type recorded for the answer, which tells apart the four kinds of download
        // that otherwise carry the same fields.
        EXPECT_EQ(*seen.type, c.type);
        ASSERT_TRUE(seen.download.has_value());
        EXPECT_EQ(seen.download->reqId, requestId);
        // The bytes went to the file, so the answer must not hold them as well.
        EXPECT_FALSE(seen.download->data.has_value());
        EXPECT_EQ(content.Targets().back(), c.target);
        EXPECT_EQ(ReadFile(file), std::string("package of ") + c.target);
        ++requestId;
    }
}

// With an empty address each builder logs one error under its own name and leaves the manager
// untouched.
TEST_F(C2SPacketTest, ADownloadWithoutAddressIsLoggedAndNotSent) {
    using Builder = void (*)(std::int32_t, const std::string&, const std::string&);
    struct Case {
        Builder send;
        const char* line;
    };
    const Case cases[] = {
        {&C2SPacket::SendRequest_Download, "SendRequest_Download downloadUrl is null!!!!"},
        {&C2SPacket::SendRequest_RecoveryDownload, "SendRequest_RecoveryDownload downloadUrl is null!!!!"},
        {&C2SPacket::SendRequest_ThumbDownload, "SendRequest_ThumbDownload downloadUrl is null!!!!"},
        {&C2SPacket::SendRequest_ResourceDownload, "SendRequest_ResourceDownload downloadUrl is null!!!!"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the count of one line from including earlier
        // builders.
        engine::LogCapture log;
        c.send(7, "", (files.Path() / "never").string());
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line)) << c.line;
        // Adding both counts covers a request that was started as well as one that was put in the
        // queue.
        EXPECT_EQ(Manager().ActiveCount() + Manager().WaitingCount(), 0u);
    }
    // A request that is sent afterwards is the only one anybody hears of.
    C2SPacket::SendRequest_Agreement();
    ASSERT_TRUE(Settle(1));
    // The additional frames give a late answer to one of the four refused downloads time to show
    // up.
    Steps(3);
    EXPECT_EQ(typed.seen.size(), 1u);
    EXPECT_EQ(content.Targets(), std::vector<std::string>{"/cc/terms/terms"});
    EXPECT_FALSE(std::filesystem::exists(files.Path() / "never"));
}

// Addresses come from server answers: whatever they hold, the request is refused with an
// error in the log, nothing is sent or queued, no file is made, and no observer is told.
TEST_F(C2SPacketTest, MalformedDownloadAddressesAreRefused) {
    const std::string port = content.Base().substr(content.Base().rfind(':'));
    // The list covers wrong or incomplete schemes, missing hosts, ports that are zero, above 65535
    // or not numeric, control characters, a space in the host and broken brackets. The NUL case
    // gives its length, 7, because a plain literal would end at `/a`.
    const std::string addresses[] = {
        "ftp://127.0.0.1" + port + "/a.zip",
        "file:///etc/passwd",
        "127.0.0.1" + port + "/a.zip",
        "//127.0.0.1" + port + "/a.zip",
        "http",
        "http://",
        "http:///a.zip",
        "httpx://127.0.0.1" + port + "/a.zip",
        "http:/127.0.0.1" + port + "/a.zip",
        "http://127.0.0.1:99999/a.zip",
        "http://127.0.0.1:0/a.zip",
        "http://127.0.0.1:80a/a.zip",
        "http://127.0.0.1" + port + "/a.zip\r\nX-Injected: 1",
        "http://127.0.0.1" + port + "/a\n.zip",
        std::string("http://127.0.0.1") + port + std::string("/a\0.zip", 7),
        "http://bad host" + port + "/a.zip",
        "http://[::1" + port + "/a.zip",
        "http://[]/a.zip",
    };
    int requestId = 100;
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        engine::LogCapture log;
        // The file is named before `requestId++` on the next line, so name and request share one
        // number.
        const std::filesystem::path file = files.Path() / std::to_string(requestId);
        C2SPacket::SendRequest_Download(requestId++, address, file.string());
        const auto lines = log.Lines();
        ASSERT_FALSE(lines.empty());
        // The last line must be the error; other lines may come before it.
        EXPECT_EQ(lines.back().level, engine::LogLevel::Error) << lines.back().text;
        EXPECT_EQ(Manager().ActiveCount() + Manager().WaitingCount(), 0u);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // Observers hear answers while frames are stepped, so the empty lists below mean something
    // only after a few frames.
    Steps(5);
    EXPECT_TRUE(typed.seen.empty());
    EXPECT_TRUE(observer.responses.empty());
    EXPECT_TRUE(content.Targets().empty());
}

// A base address the API paths cannot be put under (a broken setting) refuses the API
// requests the same way.
TEST_F(C2SPacketTest, AnUnusableBaseAddressRefusesTheApiRequests) {
    for (const std::string base : {"127.0.0.1:8000", "", "http://bad host:8000", "http://127.0.0.1:8000\n"}) {
        SCOPED_TRACE(base);
        // Installed before the capture starts, so that anything logged by the change of settings
        // is not counted.
        InstallBase(base);
        engine::LogCapture log;
        C2SPacket::SendRequest_AppVersion();
        C2SPacket::SendRequest_Agreement();
        std::size_t errors = 0;
        // The comparison adds 1 for an error and 0 for any other level, so two refused requests
        // must give exactly 2.
        for (const engine::LogLine& line : log.Lines()) errors += line.level == engine::LogLevel::Error;
        EXPECT_EQ(errors, 2u);
        EXPECT_EQ(Manager().ActiveCount() + Manager().WaitingCount(), 0u);
    }
    Steps(5);
    EXPECT_TRUE(typed.seen.empty());
}

// The generic request carries its arguments; an id-less request is answered directly.
TEST_F(C2SPacketTest, GenericRequestCarriesItsArguments) {
    // Three requests share one address and differ in their arguments: an id with primary id 55, an
    // id without a primary id, and neither an id nor a file.
    content.Serve("/any", "plain");
    C2SPacket::SendRequest({.seqId = C2S::C_CONTENTS_DOWNLOAD, .url = content.Base() + "/any", .primaryId = 55,
                            .filePath = (files.Path() / "f1").string()});
    C2SPacket::SendRequest({.seqId = C2S::C_THUMB_DOWNLOAD, .url = content.Base() + "/any",
                            .filePath = (files.Path() / "f2").string()});
    C2SPacket::SendRequest({.url = content.Base() + "/any"});
    // The typed record gets the two requests that have a protocol id, while `observer` hears all
    // three; waiting for both counts makes sure the direct answer is in too.
    ASSERT_TRUE(StepUntil([&] { return typed.seen.size() == 2 && observer.responses.size() == 3; }));
    // The three run at once and may finish in any order.
    for (const Seen& seen : typed.seen) {
        ASSERT_TRUE(seen.download.has_value());
        // A primary id that was left out is reported as -1.
        EXPECT_EQ(seen.download->reqId, seen.seqId == C2S::C_CONTENTS_DOWNLOAD ? 55 : -1);
    }
    EXPECT_EQ(ReadFile(files.Path() / "f1"), "plain");
    EXPECT_EQ(ReadFile(files.Path() / "f2"), "plain");
    // Stays null if no answer came directly, which the assertion catches before the pointer is
    // used.
    const webtest::Heard* direct = nullptr;
    for (const webtest::Heard& heard : observer.responses)
        if (heard.directly) direct = &heard;
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->text, "plain");
}

}  // namespace
