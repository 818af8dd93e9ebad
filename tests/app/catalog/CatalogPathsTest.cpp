// Content ids and image addresses from the server become paths only when they stay inside
// their folders.
#include "support/TestDataDirectory.h"
#include "catalog/CatalogPaths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(CatalogPaths, ContentIdsNameFilesOnlyAsOnePlainName) {
    struct Case {
        std::string id;
        bool safe;
    };
    // The ids are std::string so that the last one can carry a zero byte: its length of 6 is given
    // explicitly, whereas a plain C string would end at "ab_1" and look like a good name.
    const Case cases[] = {
        {"dalbo_0101", true},
        {"ab_12", true},
        {"song", true},           // no "_": the whole id is the group
        {"a_b_c", true},
        {"달보_01", true},
        {"..x_1", true},          // dots inside a name are a name
        {"", false},
        {".", false},
        {"..", false},
        {".._1", false},          // the group would climb out of the old-generation folder
        {"._1", false},
        {"_1", false},            // no group at all
        {"../x", false},
        {"ab_../../etc", false},
        {"/etc/passwd", false},
        {"ab/12", false},
        {"ab\\12", false},
        {"C:evil", false},
        {std::string("ab_1\0x", 6), false},
    };
    for (const Case& c : cases) EXPECT_EQ(CatalogPaths::IsSafeContentId(c.id), c.safe) << "\"" << c.id << "\"";
    // The group ends at the first "_", not the last, which is why "ab_12_x" gives "ab".
    EXPECT_EQ(CatalogPaths::GroupName("ab_12_x"), "ab");
    EXPECT_EQ(CatalogPaths::GroupName("song"), "song");
}

TEST(CatalogPaths, PathAndQueryOfAnAbsoluteAddress) {
    struct Case {
        const char* url;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"http://example.com/img/a.png", "/img/a.png"},
        {"http://example.com:8000/img/a.png?v=2&x=1", "/img/a.png?v=2&x=1"},
        {"https://example.com/img/a.png#top", "/img/a.png"},
        {"http://example.com", "/"},
        {"http://example.com?v=1", "/?v=1"},
        {"img/a.png", std::nullopt},
        {"/img/a.png", std::nullopt},
        {"http:///img/a.png", std::nullopt},
        {"http://example.com/a b/\xED\x95\x9C.png?q=x y", "/a b/\xED\x95\x9C.png?q=x y"},
        {"http://example.com/a/../b.png", "/a/../b.png"},
        {"http://example.com/a%2Fb%zz.png", "/a%2Fb%zz.png"},
        {"http://example.com/a.png?", "/a.png?"},
        {"HTTP://Example.com:81/A.png", "/A.png"},
        {"ftp://example.com/a.png", "/a.png"},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CatalogPaths::PathAndQuery(c.url), c.expected) << c.url;
}

TEST(CatalogPaths, ThumbnailsStayInsideTheCacheFolder) {
    TestDataDirectory data;
    const std::string cache = (data.Path() / "cache").string();
    EXPECT_EQ(CatalogPaths::ThumbnailCachePath("http://example.com/img/a.png"), cache + "/img/a.png");
    // The query is part of the file name, so another version of the same image gets its own cache
    // file.
    EXPECT_EQ(CatalogPaths::ThumbnailCachePath("http://example.com/img/a.png?v=2"), cache + "/img/a.png?v=2");
    // Escapes are not decoded, so "%2e%2e" is an ordinary folder name and does not climb.
    EXPECT_EQ(CatalogPaths::ThumbnailCachePath("http://example.com/a/%2e%2e/b.png"), cache + "/a/%2e%2e/b.png");
    // Since the query ends up in the path, a ".." there is refused like one in the address itself.
    // Addresses ending in "/" name no file, and backslashes are refused too.
    for (const char* refused : {"http://example.com/../../save/appData", "http://example.com/img/../../x.png",
                                "http://example.com/img/a.png?back=/../../x", "http://example.com/./a.png",
                                "http://example.com/img\\..\\x.png", "http://example.com/", "http://example.com",
                                "http://example.com/img/", "not an address", ""})
        EXPECT_EQ(CatalogPaths::ThumbnailCachePath(refused), std::nullopt) << refused;
    // The length of 26 counts the zero byte; cut at that byte, the address would end in "/a" and
    // name a different file.
    EXPECT_EQ(CatalogPaths::ThumbnailCachePath(std::string("http://example.com/a\0b.png", 26)), std::nullopt);
}

}  // namespace
