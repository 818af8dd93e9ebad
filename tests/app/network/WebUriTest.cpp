/*
 * Checks how a WebUri is built from text. One table of accepted addresses pins the kept original,
 * the escaped absolute form, the host and the port, and a second list of addresses must make the
 * constructor throw. Both tests loop over plain data, so a new case is one more row, and
 * SCOPED_TRACE puts its text into a failure report.
 */
#include "network/WebUri.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using VxNetwork::WebUri;

// The absolute form gains a missing root path and a lowercase scheme, but the host keeps its case.
// A space becomes %20 and non-ASCII bytes are escaped one by one, while percent signs already
// there stay, even in %zz.
TEST(WebUri, UsableAddressesAreKeptAndEscapedWhereNeeded) {
    const struct {
        const char* text;
        const char* absolute;
        const char* host;
        // Without digits after the host this is the scheme's default, 80 or 443, also when a bare
        // colon is left.
        int port;
    } cases[] = {
        {"http://127.0.0.1:8000/cc/version/1.2.3/G/abc", "http://127.0.0.1:8000/cc/version/1.2.3/G/abc", "127.0.0.1",
         8000},
        {"https://example.com", "https://example.com/", "example.com", 443},
        {"HTTP://Example.com/a?b=c&d=e#f", "http://Example.com/a?b=c&d=e#f", "Example.com", 80},
        {"http://h/a b", "http://h/a%20b", "h", 80},
        {"http://h/%41%zz%", "http://h/%41%zz%", "h", 80},
        {"http://h/\xED\x95\x9C", "http://h/%ED%95%9C", "h", 80},
        {"http://[::1]:8080/x", "http://[::1]:8080/x", "[::1]", 8080},
        {"http://user:pw@h:81/", "http://user:pw@h:81/", "h", 81},
        {"http://h/a?b c+d", "http://h/a?b%20c+d", "h", 80},
        {"http://h/a?", "http://h/a", "h", 80},
        {"http://h/a/../b", "http://h/b", "h", 80},
        {"http://h:/a", "http://h/a", "h", 80},
        {"http://h/a<b>\"{}|\\^`", "http://h/a<b>\"{}|\\^`", "h", 80},
        {"http://h/%2Fx%e2", "http://h/%2Fx%e2", "h", 80},
        {"http://ex_ample.com/", "http://ex_ample.com/", "ex_ample.com", 80},
        {"https://h/#frag ment", "https://h/#frag%20ment", "h", 443},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const WebUri uri(c.text);
        EXPECT_EQ(uri.OriginalString(), c.text);
        EXPECT_EQ(uri.AbsoluteUri(), c.absolute);
        EXPECT_EQ(uri.Host(), c.host);
        EXPECT_EQ(uri.Port(), c.port);
    }
}

TEST(WebUri, UnusableAddressesThrowAndSayWhy) {
    // 65536 is one above the largest port a 16-bit number holds.
    for (const char* text : {"127.0.0.1/x", "mailto://a", "http://", "http://a b/", "http://h:0/", "http://h:65536/",
                             "http://h/\n", "http://[zz]/", "http:///a", "http:h/a", "ftp://h/", "http://h:8a/", "http://h!/"}) {
        SCOPED_TRACE(text);
        try {
            WebUri uri(text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("is not a valid address"), std::string::npos);
        }
    }
}

}  // namespace
