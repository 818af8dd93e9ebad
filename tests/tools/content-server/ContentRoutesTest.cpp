/*
 * Checks with plain strings, without a server or a content tree, the decisions behind an answer:
 * which API file a path names, which file under files/ it names, which content type an extension
 * gets and which base address takes the place of {{BASE}}. Most tests walk a table of cases, with
 * the input in SCOPED_TRACE so that a failure names its case. In the two path tables a null `file`
 * means that the function has to return nullopt.
 */
#include "BaseAddress.h"
#include "ContentRoutes.h"

#include <gtest/gtest.h>

namespace contentserver {
namespace {

// The number of segments decides, not their values. After /cc/version, /cc_data/contents and
// /cc_data/songs come exactly three non-empty ones: /cc/version/1.2.3/G/abc fits, while
// /cc/version/1.2.3/G has two and /cc/version/1.2.3//abc has an empty one. The fixed parts are
// compared with their case, and a trailing or doubled slash is not forgiven.
TEST(ContentRoutes, ApiPathsNameTheirAnswerWhateverThePlaceholdersHold) {
    struct Case {
        const char* path;
        const char* file;  // nullptr: not an API path
    };
    const Case cases[] = {
        {"/cc/terms/terms", "api/terms.json"},
        {"/cc/terms/privacy", "api/privacy.json"},
        {"/cc/version/1.2.3/G/abc", "api/version.json"},
        {"/cc/version/2.3.0/G/%ED%95%9C", "api/version.json"},
        {"/cc/version/2.3.0/G/a%2Fb", "api/version.json"},  // an encoded "/" stays in its segment
        {"/cc/version/G/abc/1.2.3", "api/version.json"},    // the values are not interpreted
        {"/cc_data/contents/G/abc/1.2.3", "api/contents.json"},
        {"/cc_data/songs/G/abc/1.2.3", "api/songs.json"},
        {"/cc_data/songs/x/y/z", "api/songs.json"},
        {"/cc/terms/terms/", nullptr},
        {"/cc/terms", nullptr},
        {"/cc/terms/other", nullptr},
        {"/cc/version/1.2.3/G", nullptr},
        {"/cc/version/1.2.3/G/abc/extra", nullptr},
        {"/cc/version/1.2.3//abc", nullptr},
        {"/cc/version/1.2.3/G/", nullptr},
        {"/cc_data/contents/G/abc", nullptr},
        {"/cc_data/version/G/abc/1.2.3", nullptr},
        {"/cc/contents/G/abc/1.2.3", nullptr},
        {"/CC/terms/terms", nullptr},
        {"cc/terms/terms", nullptr},
        {"//cc/terms/terms", nullptr},
        {"/api/terms.json", nullptr},
        {"", nullptr},
        {"/", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<std::string> file = ApiFileOf(c.path);
        if (c.file) {
            ASSERT_TRUE(file.has_value());
            EXPECT_EQ(*file, c.file);
        } else {
            // The streamed *file is evaluated only when the expectation fails, which is just when
            // the optional holds a value.
            EXPECT_FALSE(file.has_value()) << *file;
        }
    }
}

// A slash or "=" in the query must not reach the route matching, and a bare "?" at the end is cut
// off as well.
TEST(ContentRoutes, TheQueryIsNotPartOfThePath) {
    EXPECT_EQ(PathOfTarget("/cc/terms/terms?x=1&y=/2"), "/cc/terms/terms");
    EXPECT_EQ(PathOfTarget("/files/a.zip"), "/files/a.zip");
    EXPECT_EQ(PathOfTarget("/files/a.zip?"), "/files/a.zip");
}

// Escapes are decoded before the segments are judged, so %2e%2e is refused like "..", and %2F or
// %5c cannot bring in a separator unseen. Only the exact names "." and ".." are special: "..." and
// "..a" are ordinary files. An empty segment is refused too; otherwise /files//etc/passwd would
// leave the absolute path /etc/passwd, and joining that to a folder with std::filesystem discards
// the folder. Broken escapes (%zz, %2, %) and a zero byte are refused rather than passed on
// literally.
TEST(ContentRoutes, StaticPathsStayInsideTheFilesFolder) {
    struct Case {
        const char* path;
        const char* file;  // relative to files/; nullptr: refused
    };
    const Case cases[] = {
        {"/files/packages/dalbo_0101.zip", "packages/dalbo_0101.zip"},
        {"/files/a.png", "a.png"},
        {"/files/thumbs/%EB%8B%AC.png", "thumbs/달.png"},
        {"/files/a%20b.png", "a b.png"},
        {"/files/..a/b..", "..a/b.."},
        {"/files/...", "..."},
        {"/files", nullptr},
        {"/files/", nullptr},
        {"/files/packages/", nullptr},
        {"/files/../tree.json", nullptr},
        {"/files/packages/../../tree.json", nullptr},
        {"/files/./a.png", nullptr},
        {"/files/%2e%2e/tree.json", nullptr},
        {"/files/%2E%2E/tree.json", nullptr},
        {"/files/.%2e/tree.json", nullptr},
        {"/files/..%2ftree.json", nullptr},
        {"/files/packages%2F..%2F..%2Ftree.json", nullptr},
        {"/files//etc/passwd", nullptr},
        {"/files/%2Fetc/passwd", nullptr},
        {"/files/..%5ctree.json", nullptr},
        {"/files/..\\tree.json", nullptr},
        {"/files/a%00.png", nullptr},
        {"/files/a%zz.png", nullptr},
        {"/files/a%2", nullptr},
        {"/files/a%", nullptr},
        {"/filesx/a.png", nullptr},
        {"/api/terms.json", nullptr},
        {"/tree.json", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<std::filesystem::path> file = StaticFileOf(c.path);
        if (c.file) {
            ASSERT_TRUE(file.has_value());
            EXPECT_EQ(*file, std::filesystem::path(c.file));
        } else {
            EXPECT_FALSE(file.has_value()) << *file;
        }
    }
}

// The case of the extension does not matter (a.PNG is image/png). An unknown or absent extension
// gives the general binary type instead of an error.
TEST(ContentRoutes, ContentTypesFollowTheExtension) {
    EXPECT_EQ(ContentTypeOf("api/version.json"), "application/json; charset=utf-8");
    EXPECT_EQ(ContentTypeOf("packages/a.zip"), "application/zip");
    EXPECT_EQ(ContentTypeOf("thumbs/a.PNG"), "image/png");
    EXPECT_EQ(ContentTypeOf("events/a.jpg"), "image/jpeg");
    EXPECT_EQ(ContentTypeOf("pages/faq.html"), "text/html; charset=utf-8");
    EXPECT_EQ(ContentTypeOf("songs/a.mp4"), "video/mp4");
    EXPECT_EQ(ContentTypeOf("other/a.bin"), "application/octet-stream");
    EXPECT_EQ(ContentTypeOf("other/noextension"), "application/octet-stream");
}

// The host comes from the client and ends up inside JSON text, so whatever is not a host with an
// optional port gives the fallback. A quote, slash, space, "@" or backslash is enough to refuse
// it, as are an empty host, an unclosed bracket, a port without digits and one of six digits. An
// accepted value is kept as sent, with its port even when that is 80.
TEST(BaseAddress, TheHostHeaderIsUsedOnlyWhenItIsAPlainHost) {
    const std::string fallback = "http://127.0.0.1:8000";
    struct Case {
        const char* host;
        const char* base;
    };
    const Case cases[] = {
        {"127.0.0.1:8000", "http://127.0.0.1:8000"},
        {"192.168.0.10:8123", "http://192.168.0.10:8123"},
        {"content.example.org", "http://content.example.org"},
        {"localhost:80", "http://localhost:80"},
        {"[::1]:8000", "http://[::1]:8000"},
        {"[::1]", "http://[::1]"},
        {"", "http://127.0.0.1:8000"},
        {"evil\"}, \"x\": \"", "http://127.0.0.1:8000"},
        {"example.org/path", "http://127.0.0.1:8000"},
        {"example.org:80:80", "http://127.0.0.1:8000"},
        {"example.org:", "http://127.0.0.1:8000"},
        {"example.org:123456", "http://127.0.0.1:8000"},
        {"exa mple.org", "http://127.0.0.1:8000"},
        {"user@example.org", "http://127.0.0.1:8000"},
        {"[::1", "http://127.0.0.1:8000"},
        {"[]:80", "http://127.0.0.1:8000"},
        {":8000", "http://127.0.0.1:8000"},
        {"example.org\\x", "http://127.0.0.1:8000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(BaseAddressFor(c.host, fallback), c.base);
    }
}

// Only the exact token counts, in its case and with both pairs of braces. In "{{BASE}{{BASE}}}"
// the first seven characters lack a closing brace and stay, the next eight are replaced, and the
// last brace stays.
TEST(BaseAddress, EveryTokenIsReplacedAndEveryOtherByteKept) {
    const std::string base = "http://h:1";
    EXPECT_EQ(WithBaseAddress("", base), "");
    EXPECT_EQ(WithBaseAddress("no token", base), "no token");
    EXPECT_EQ(WithBaseAddress("{{BASE}}", base), "http://h:1");
    EXPECT_EQ(WithBaseAddress("{{BASE}}/a {{BASE}}/b{{BASE}}", base), "http://h:1/a http://h:1/bhttp://h:1");
    EXPECT_EQ(WithBaseAddress("{{BASE}{{BASE}}}", base), "{{BASE}http://h:1}");
    EXPECT_EQ(WithBaseAddress("{{base}} {BASE}", base), "{{base}} {BASE}");
    // The lengths are given because construction from a plain literal would stop at the zero byte.
    // The input is 2 + 8 + 1 = 11 bytes; the ten-byte base in place of the token makes it 13.
    EXPECT_EQ(WithBaseAddress(std::string("a\0{{BASE}}\n", 11), base), std::string("a\0http://h:1\n", 13));
}

}  // namespace
}  // namespace contentserver
