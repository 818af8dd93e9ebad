/*
 * Sends HTTP requests through curl to a running server and compares status, headers and body with
 * what the sample tree holds. Tests of the fixture find the server already started and share its
 * `sample`, `base` and Url; the lifetime test starts servers of its own, because it is about
 * starting and stopping. Expected bodies are read from the sample rather than written out here,
 * with WithBaseAddress applied where the file is an API answer.
 */
#include "BaseAddress.h"
#include "ServingFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <regex>

namespace contentserver::test {
namespace {

using ContentServerTest = ServingTest;

// Follows each route from the request to the finished answer, including placeholders with escapes
// and a query that must not disturb the match.
TEST_F(ContentServerTest, EveryApiRouteAnswersItsFileWithTheBaseWrittenIn) {
    struct Case {
        const char* path;
        const char* answer;
    };
    const Case cases[] = {
        {"/cc/terms/terms", "terms"},
        {"/cc/terms/privacy", "privacy"},
        {"/cc/version/1.2.3/G/abc", "version"},
        {"/cc/version/2.3.0/G/%ED%95%9C", "version"},
        {"/cc/version/2.3.0/G/a%2Fb", "version"},
        {"/cc_data/contents/G/abc/1.2.3", "contents"},
        {"/cc_data/contents/G/%2E%2E/2.3.0", "contents"},
        {"/cc_data/songs/G/abc/1.2.3", "songs"},
        {"/cc_data/songs/G/abc/1.2.3?refresh=1", "songs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpAnswer answer = Fetch(Url(c.path));
        ASSERT_EQ(answer.curlCode, 0) << answer.curlError;
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, WithBaseAddress(sample.Api(c.answer), base));
        // The expected body comes from WithBaseAddress itself, so this search checks for leftover
        // tokens without resting on that function.
        EXPECT_EQ(answer.body.find("{{BASE}}"), std::string::npos);
        EXPECT_EQ(answer.Header("content-type"), "application/json; charset=utf-8");
        // The length has to be counted after the replacement, since the base is not as long as the
        // token it replaces.
        EXPECT_EQ(answer.Header("content-length"), std::to_string(answer.body.size()));
    }
}

// Links in an answer must work for the client that asked, so the base follows the Host header of
// each request. A header that is not a plain host gives the listening address and still a 200, not
// an error.
TEST_F(ContentServerTest, TheBaseIsTheAddressTheClientUsed) {
    // The closing quote is part of the search, so the link must also end where the file name ends.
    const std::string expectedPackage = "/files/packages/dalbo_0101.zip\"";
    struct Case {
        std::vector<std::string> headers;
        std::string base;
    };
    const Case cases[] = {
        {{}, base},
        {{"Host: content.example.org"}, "http://content.example.org"},
        {{"Host: 192.168.0.10:8123"}, "http://192.168.0.10:8123"},
        {{"Host: [::1]:8000"}, "http://[::1]:8000"},
        {{"Host:"}, base},                          // no Host header: the listening address
        {{"Host: evil\", \"x\": \"y"}, base},      // never written into the JSON
        {{"Host: example.org/other"}, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headers.empty() ? "(curl's own Host)" : c.headers[0]);
        HttpRequest request{Url("/cc_data/contents/G/abc/2.3.0")};
        request.headers = c.headers;
        const HttpAnswer answer = Fetch(request);
        ASSERT_EQ(answer.status, 200) << answer.curlError;
        EXPECT_EQ(answer.body, WithBaseAddress(sample.Api("contents"), c.base));
        // The comparison above would hold even for a file without a token; this shows that a
        // package link with the expected base is really there.
        EXPECT_NE(answer.body.find(c.base + expectedPackage), std::string::npos) << answer.body;
    }
}

// The empty file is among the cases because it must still be answered with 200 and a content
// length of 0.
TEST_F(ContentServerTest, FilesGoOutWholeWithTheirLengthAndType) {
    struct Case {
        const char* file;
        const char* contentType;
    };
    const Case cases[] = {
        {SampleTree::kPackage, "application/zip"},
        {SampleTree::kThumbnail, "image/png"},
        {SampleTree::kNoticePage, "text/html; charset=utf-8"},
        {SampleTree::kEmptyFile, "image/png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const HttpAnswer answer = Fetch(Url(std::string("/files/") + c.file));
        ASSERT_EQ(answer.curlCode, 0) << answer.curlError;
        EXPECT_EQ(answer.status, 200);
        // Compared inside EXPECT_TRUE so that a failure prints a size and not the binary content
        // of both sides.
        EXPECT_TRUE(answer.body == sample.File(c.file)) << answer.body.size() << " bytes";
        EXPECT_EQ(answer.Header("content-length"), std::to_string(sample.File(c.file).size()));
        EXPECT_EQ(answer.Header("content-type"), c.contentType);
    }
    // Ties the constant to the real file, since the HEAD and log tests expect kPackageBytes
    // without reading the package.
    EXPECT_EQ(sample.File(SampleTree::kPackage).size(), SampleTree::kPackageBytes);
}

// The length must be that of the body a GET would bring, although none is sent.
TEST_F(ContentServerTest, HeadAnswersTheLengthWithoutTheBody) {
    HttpRequest request{Url(std::string("/files/") + SampleTree::kPackage)};
    request.head = true;
    const HttpAnswer answer = Fetch(request);
    ASSERT_EQ(answer.curlCode, 0) << answer.curlError;
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.Header("content-length"), std::to_string(SampleTree::kPackageBytes));
    EXPECT_TRUE(answer.body.empty());
}

// Both ends of a range are inclusive: "0-99" is 100 bytes and comes back as "bytes 0-99/size", the
// end being 0 + 100 - 1. "-10" means the last ten bytes, and an end past the file is cut to its
// last byte. Only a start past the end is an error, 416, whose header gives the size alone so that
// the client can ask again.
TEST_F(ContentServerTest, ASingleRangeAnswersThatSlice) {
    const std::string package = sample.File(SampleTree::kPackage);
    struct Case {
        const char* range;
        long status;
        std::size_t offset;
        std::size_t length;
    };
    const Case cases[] = {
        {"0-99", 206, 0, 100},
        {"70000-", 206, 70000, package.size() - 70000},
        {"-10", 206, package.size() - 10, 10},
        {"300000-999999999", 206, 300000, package.size() - 300000},
        {"999999999-", 416, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        HttpRequest request{Url(std::string("/files/") + SampleTree::kPackage)};
        request.range = c.range;
        const HttpAnswer answer = Fetch(request);
        EXPECT_EQ(answer.status, c.status) << answer.curlError;
        if (c.status == 206) {
            EXPECT_TRUE(answer.body == package.substr(c.offset, c.length)) << answer.body.size() << " bytes";
            EXPECT_EQ(answer.Header("content-range"), "bytes " + std::to_string(c.offset) + "-" +
                                                          std::to_string(c.offset + c.length - 1) + "/" +
                                                          std::to_string(package.size()));
        } else {
            EXPECT_EQ(answer.Header("content-range"), "bytes */" + std::to_string(package.size()));
        }
    }
    // The error text is 14 bytes long, so "5-" would be a valid range of it. The 404 must win over
    // a 206 that carries a slice of the message.
    HttpRequest missing{Url("/files/packages/missing.zip")};
    missing.range = "5-";
    const HttpAnswer notFound = Fetch(missing);
    EXPECT_EQ(notFound.status, 404);
    EXPECT_EQ(notFound.body, "404 Not Found\n");  // an error goes out whole
}

// A refused path gets the same status and body as a missing file, so the answer does not tell
// which it was. The paths have to go out as written: curl by default folds "/files/../" before
// sending, and the cases with plain dot segments would then test nothing.
TEST_F(ContentServerTest, EverythingElseIsNotFoundAndNothingLeavesTheTree) {
    const char* paths[] = {
        "/",
        "/tree.json",
        "/secret.txt",
        "/api/terms.json",
        "/cc/terms/terms/",
        "/cc/version/1.2.3/G",
        "/cc_data/contents/G//1.2.3",
        "/files/",
        "/files/packages",
        "/files/packages/missing.zip",
        "/files/../secret.txt",
        "/files/../tree.json",
        "/files/packages/../../secret.txt",
        "/files/%2e%2e/secret.txt",
        "/files/%2E%2E/api/terms.json",
        "/files/..%2fsecret.txt",
        "/files/..%5csecret.txt",
        "/files/..\\secret.txt",
        "/files//etc/passwd",
        "/files/%2Fetc/passwd",
        "/files/thumbs/dalbo_0101_color.png%00.zip",
        "/files/%zz",
        "/../secret.txt",
        "/files/../../../../../../etc/passwd",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const HttpAnswer answer = Fetch(Url(path));
        ASSERT_EQ(answer.curlCode, 0) << answer.curlError;
        EXPECT_EQ(answer.status, 404);
        EXPECT_EQ(answer.body, "404 Not Found\n");
    }
}

// The path is one that GET answers, so the method is the only reason for the refusal. The Allow
// header that HTTP requires with a 405 is checked too.
TEST_F(ContentServerTest, OnlyGetAndHeadAreAnswered) {
    for (const char* method : {"POST", "PUT", "DELETE"}) {
        SCOPED_TRACE(method);
        HttpRequest request{Url("/cc/terms/terms")};
        request.method = method;
        const HttpAnswer answer = Fetch(request);
        EXPECT_EQ(answer.status, 405);
        EXPECT_EQ(answer.Header("allow"), "GET, HEAD");
    }
}

// regex_match has to cover the whole line, so anything extra, such as a note about a fault, fails
// the test. The 14 bytes of the refused paths are "404 Not Found" and its newline. %0A must be
// logged still encoded, or a request could break its line in two. The size of the terms file can
// be used unchanged because that answer holds no token to replace.
TEST_F(ContentServerTest, EachRequestIsLoggedInOneLine) {
    // Has to exist before the first request, as the counts below start from an empty log.
    engine::LogCapture log;
    struct Case {
        std::string path;
        std::string line;  // a regular expression
    };
    const Case cases[] = {
        {"/cc/terms/terms", "GET /cc/terms/terms 200 " + std::to_string(sample.Api("terms").size()) + " bytes \\d+ ms"},
        {std::string("/files/") + SampleTree::kPackage,
         "GET /files/packages/dalbo_0101.zip 200 " + std::to_string(SampleTree::kPackageBytes) + " bytes \\d+ ms"},
        {"/files/../tree.json", "GET /files/\\.\\./tree\\.json 404 14 bytes \\d+ ms"},
        {"/files/a%0Ab", "GET /files/a%0Ab 404 14 bytes \\d+ ms"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        Fetch(Url(cases[i].path));
        // The line is written once the answer is through, which the client may see a moment
        // sooner.
        ASSERT_TRUE(WaitForLogLines(log, i + 1));
        const std::vector<std::string> lines = log.Texts();
        // The capture keeps earlier lines, so after request i there are i + 1; a second line for
        // one request would show up here.
        ASSERT_EQ(lines.size(), i + 1);
        EXPECT_TRUE(std::regex_match(lines.back(), std::regex(cases[i].line))) << lines.back();
    }
}

// The files are written while the server is running, so an answer or a list of files remembered
// from the start would fail here.
TEST_F(ContentServerTest, AnswersFollowTheTreeAsItIsNow) {
    WriteFile(sample.Root() / "api/terms.json", R"({"status": 0, "result": {"body": "{{BASE}}"}})");
    WriteFile(sample.Root() / "files/packages/new.zip", "new");
    EXPECT_EQ(Fetch(Url("/cc/terms/terms")).body, R"({"status": 0, "result": {"body": ")" + base + "\"}}");
    EXPECT_EQ(Fetch(Url("/files/packages/new.zip")).body, "new");
}

// A server object is good for one start: a further Start is refused even with port 0, where no
// port can be taken. A second Stop has to return quietly, and after it the address no longer
// answers.
TEST(ContentServerLifetime, ATakenPortIsRefusedWithAReason) {
    SampleTree sample;
    std::string error;
    ContentServer first(*ContentTree::Open(sample.Root(), error));
    // Port 0 takes a free port, which Port() then reports; the second server is sent to that same
    // port to force the clash.
    ASSERT_TRUE(first.Start("127.0.0.1", 0, error)) << error;
    ContentServer second(*ContentTree::Open(sample.Root(), error));
    EXPECT_FALSE(second.Start("127.0.0.1", first.Port(), error));
    EXPECT_NE(error.find("cannot listen on 127.0.0.1:" + std::to_string(first.Port()) + ": the port is taken"),
              std::string::npos)
        << error;
    EXPECT_FALSE(first.Start("127.0.0.1", 0, error));
    EXPECT_NE(error.find("started or stopped before"), std::string::npos) << error;
    first.Stop();
    first.Stop();
    EXPECT_NE(Fetch("http://127.0.0.1:" + std::to_string(first.Port()) + "/cc/terms/terms").curlCode, 0);
}

}  // namespace
}  // namespace contentserver::test
