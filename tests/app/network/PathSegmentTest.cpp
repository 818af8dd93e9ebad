/*
 * Checks the percent-escaping of one URL path segment against a table of inputs and expected
 * results, from reserved characters to control bytes and segments made only of dots.
 */
#include "network/PathSegment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathSegmentTest, EscapesEverythingButUnreservedCharacters) {
    struct Case {
        std::string value;
        const char* escaped;
    };
    // Escaping goes byte by byte: 한 is three UTF-8 bytes and becomes %ED%95%9C, and \xFF\x80 is
    // escaped although it is not valid UTF-8.
    const Case cases[] = {
        {"abc", "abc"},
        {"2.3.0", "2.3.0"},
        {"G", "G"},
        {"f3a9-00_Z~.", "f3a9-00_Z~."},
        {"", ""},
        {"a/b", "a%2Fb"},
        {"a b", "a%20b"},
        {"한", "%ED%95%9C"},
        {"%2F", "%252F"},
        {"a?b#c", "a%3Fb%23c"},
        {"a;b=c&d+e@f:g", "a%3Bb%3Dc%26d%2Be%40f%3Ag"},
        {"a\r\nb", "a%0D%0Ab"},
        {std::string("a\0b", 3), "a%00b"},
        {"\xFF\x80", "%FF%80"},
        // Dots stay, unless the segment is nothing but dots and would name a folder.
        {"a..b", "a..b"},
        {".", "%2E"},
        {"..", "%2E%2E"},
        {"...", "%2E%2E%2E"},
    };
    for (const Case& c : cases) EXPECT_EQ(VxNetwork::EscapePathSegment(c.value), c.escaped) << c.value;
}

}  // namespace
