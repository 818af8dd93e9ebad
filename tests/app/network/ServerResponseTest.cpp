/*
 * Sends the C2SPacket requests to a scripted loopback server and checks what an observer receives:
 * the response class, the status and the mapped body. An answer is scripted under its raw request
 * target before the request is sent, then frames are stepped until the observer has recorded
 * enough responses. The device id "abc" set by the fixture is part of several of these targets.
 * The last test calls Read on response objects directly, with no server and no frames.
 */
#include "ServerApiFixture.h"

#include "network/C2SPacket.h"
#include "network/models/JsonMapper.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

using namespace apitest;

class ServerResponseTest : public ServerApiTest {};

// Each answer reaches the observers as its own response class with the body mapped.
TEST_F(ServerResponseTest, JsonAnswersArriveAsTheirResponseClasses) {
    struct Case {
        std::function<void()> send;
        const char* path;
        std::string body;
        C2S seqId;
        // A reference is enough, and type_info cannot be copied: the object typeid names lives
        // until the program ends.
        const std::type_info& type;
        // An ASSERT that fails in here leaves only this function, so the loop below still goes on
        // to the next case.
        std::function<void(const Seen&)> check;
    };
    const Case cases[] = {
        {&C2SPacket::SendRequest_Agreement, "/cc/terms/terms",
         R"({"status": 0, "result": {"type": "terms", "body": "제1조\\n목적"}})", C2S::C_AGREEMENT,
         typeid(H_AGREEMENT),
         [](const Seen& seen) {
             ASSERT_TRUE(seen.agreement && seen.agreement->result);
             // The JSON text has an escaped backslash before the n, so the mapped body holds a
             // backslash and an n, not a line break.
             EXPECT_EQ(seen.agreement->result->body, "제1조\\n목적");
         }},
        {&C2SPacket::SendRequest_Privacy, "/cc/terms/privacy",
         R"({"status": 1, "result": {"type": "privacy", "body": "개인정보 처리방침"}})", C2S::C_PRIVACY,
         typeid(H_PRIVACY),
         [](const Seen& seen) {
             ASSERT_TRUE(seen.agreement && seen.agreement->result);
             // FAIL is the envelope's own status, read from "status": 1. The HTTP answer is still
             // a 200, so the loop below expects WebStatusCode::OK here as well.
             EXPECT_EQ(seen.agreement->status, JSON_RESULT::FAIL);
             EXPECT_EQ(seen.agreement->result->body, "개인정보 처리방침");
         }},
        {&C2SPacket::SendRequest_AppVersion, "/cc/version/2.3.0/G/abc",
         R"({"status": 0, "result": {"lastVer": "2.4.0", "force": "Y", "dcode": "달-7",
             "events": [{"id": 1, "type": "keypad", "value": "piano", "title": "피아노"}],
             "resource": {"file": "http://r/res.zip", "version": "5", "modified_data": 3}}})",
         C2S::C_APPVERSION, typeid(H_APP_VERSION),
         [](const Seen& seen) {
             ASSERT_TRUE(seen.version && seen.version->result);
             const VersionInfoResult& result = *seen.version->result;
             EXPECT_EQ(result.lastVer, "2.4.0");
             EXPECT_EQ(result.force, "Y");
             EXPECT_EQ(result.dcode, "달-7");
             ASSERT_EQ(result.events.size(), 1u);
             EXPECT_EQ(result.events[0].title, "피아노");
             EXPECT_EQ(result.resource, (Resource{"http://r/res.zip", "5", 3}));
         }},
        {&C2SPacket::SendRequest_Contents, "/cc_data/contents/G/abc/2.3.0",
         R"({"status": 0, "result": {"contents": [{"id": "ab_12", "name": "공룡", "fileVersion": 2}],
             "category": [{"id": "animals", "type": "CALL", "contents": ["ab_12"]}], "extra": 1}})",
         C2S::C_CONTENTS, typeid(H_CONTENTSINFO),
         [](const Seen& seen) {
             // The answer also has a key "extra" beside the lists; it must not keep them from
             // being mapped.
             ASSERT_TRUE(seen.contents && seen.contents->result);
             ASSERT_EQ(seen.contents->result->contents.size(), 1u);
             EXPECT_EQ(seen.contents->result->contents[0].name, "공룡");
             EXPECT_EQ(seen.contents->result->contents[0].fileVersion, 2);
             ASSERT_EQ(seen.contents->result->category.size(), 1u);
             EXPECT_EQ(seen.contents->result->category[0].contents, std::vector<std::string>{"ab_12"});
         }},
        {&C2SPacket::SendRequest_Songs, "/cc_data/songs/G/abc/2.3.0",
         R"({"status": 0, "result": {"contents": [{"id": "song_1", "name": "노래"}], "category": []}})",
         C2S::C_SONGS, typeid(H_SONGSINFO),
         [](const Seen& seen) {
             ASSERT_TRUE(seen.contents && seen.contents->result);
             // at() throws when the list is empty, which fails the test, where an index would be
             // undefined behaviour.
             EXPECT_EQ(seen.contents->result->contents.at(0).id, "song_1");
         }},
    };
    for (const Case& c : cases) content.Serve(c.path, c.body);
    // Opened before the sends, so that a parse error logged for one of the five answers is caught
    // by the check at the end.
    engine::LogCapture log;
    for (const Case& c : cases) c.send();
    ASSERT_TRUE(StepUntilSeen(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The responses may arrive in another order than they were sent, so each case finds its
        // own by sequence id. No frame is stepped in this loop, so the list does not grow and the
        // pointer stays valid.
        const Seen* seen = nullptr;
        for (const Seen& item : typed.seen)
            if (item.seqId == c.seqId) seen = &item;
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(seen->status, WebStatusCode::OK);
        // Terms and privacy both fill an AgreementInfo, and contents and songs both fill a
        // ContentsInfo, so the dynamic type is what shows that the right class was made.
        EXPECT_EQ(*seen->type, c.type);
        c.check(*seen);
    }
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "json"));
}

// A body that is not JSON reaches the observers as OK with the empty envelope; the parser's
// message is in the log.
TEST_F(ServerResponseTest, ABodyThatIsNotJsonGivesTheEmptyEnvelope) {
    // The bodies fail in different ways: markup, an object cut off in a string, invalid UTF-8
    // inside a string, half a character, no text, and last an array, which is valid JSON but not
    // the object the mapping needs.
    const std::string bodies[] = {
        "<html><body>502 Bad Gateway</body></html>",
        R"({"status": 0, "result": {"lastVer": "2.)",
        "{\"status\": 0, \"result\": {\"lastVer\": \"\xFF\xFE\"}}",
        "\xED\x95",
        "",
        "[]",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        content.Serve("/cc/version/2.3.0/G/abc", body);
        engine::LogCapture log;
        // The observer's list grows from round to round, so the wait is for one response more than
        // there were before this send.
        const std::size_t before = typed.seen.size();
        C2SPacket::SendRequest_AppVersion();
        ASSERT_TRUE(StepUntilSeen(before + 1));
        const Seen& seen = typed.seen.back();
        EXPECT_EQ(seen.status, WebStatusCode::OK);
        ASSERT_TRUE(seen.version.has_value());
        EXPECT_EQ(*seen.version, VersionInfo{});
        // An empty envelope has the status OK by default, so the missing result is the sign that
        // nothing was mapped.
        EXPECT_EQ(seen.version->status, JSON_RESULT::OK);
        EXPECT_FALSE(seen.version->result.has_value());
        // Parsing the same body again gives the exact message to look for in the log, without
        // writing the parser's wording into the test.
        try {
            (void)JsonMapper::ToObject<VersionInfo>(body);
            ADD_FAILURE() << "the body parsed";
        } catch (const JsonFormatError& error) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, error.what())) << error.what();
        }
    }
}

// A failed request has no body: the empty envelope, and no JSON error on top of the failure.
TEST_F(ServerResponseTest, AFailedRequestGivesTheEmptyEnvelopeWithItsStatus) {
    // The 404 comes with a body that has a result in it, so the empty envelope below shows that
    // the body of a failed request is not mapped.
    content.Serve("/cc_data/songs/G/abc/2.3.0", R"({"status": 1, "result": {"contents": [{"id": "x"}]}})", 404);
    engine::LogCapture log;
    C2SPacket::SendRequest_Songs();
    ASSERT_TRUE(StepUntilSeen(1));
    EXPECT_EQ(typed.seen[0].status, WebStatusCode::ERROR);
    EXPECT_EQ(*typed.seen[0].type, typeid(H_SONGSINFO));
    ASSERT_TRUE(typed.seen[0].contents.has_value());
    EXPECT_EQ(*typed.seen[0].contents, ContentsInfo{});
    EXPECT_FALSE(log.Contains("json.exception"));
}

TEST_F(ServerResponseTest, AFailedDownloadStillNamesItsRequester) {
    content.Serve("/gone.zip", "", 404);
    C2SPacket::SendRequest_Download(9, content.Base() + "/gone.zip", (files.Path() / "gone.zip").string());
    ASSERT_TRUE(StepUntilSeen(1));
    EXPECT_EQ(typed.seen[0].status, WebStatusCode::ERROR);
    ASSERT_TRUE(typed.seen[0].download.has_value());
    // The id comes from the request's state and not from the answer, so an observer can tell whose
    // download failed even though there is no data.
    EXPECT_EQ(typed.seen[0].download->reqId, 9);
    EXPECT_FALSE(typed.seen[0].download->data.has_value());
}

// Read on its own: without a request state, and with a body held in memory.
TEST(ServerResponseReadTest, ReadsWithoutStateAndFromMemory) {
    H_APP_VERSION version;
    // Filled beforehand, so that the comparison shows Read(nullptr) clearing an old result rather
    // than leaving it in place.
    version.result.result.emplace();
    version.Read(nullptr);
    EXPECT_EQ(version.result, VersionInfo{});

    H_THUMBDOWNLOAD thumb;
    thumb.Read(nullptr);
    // With no state there is no requester to name, and reqId is -1.
    EXPECT_EQ(thumb.result.reqId, -1);
    EXPECT_FALSE(thumb.result.data.has_value());

    auto state = std::make_shared<WebRequestState>();
    state->id = 12;
    // The bytes are set by hand, as for a body kept in memory; a download response passes them on
    // unchanged.
    state->bytes = std::vector<std::uint8_t>{1, 2, 3};
    H_RESOURCEDOWNLOAD resource;
    resource.Read(state);
    EXPECT_EQ(resource.result.reqId, 12);
    EXPECT_EQ(resource.result.data, (std::vector<std::uint8_t>{1, 2, 3}));

    // There is no "status" key here: an envelope without one is still mapped.
    const std::string text = R"({"result": {"body": "약관"}})";
    state->bytes = std::vector<std::uint8_t>(text.begin(), text.end());
    H_AGREEMENT agreement;
    agreement.Read(state);
    ASSERT_TRUE(agreement.result.result.has_value());
    EXPECT_EQ(agreement.result.result->body, "약관");
}

}  // namespace
