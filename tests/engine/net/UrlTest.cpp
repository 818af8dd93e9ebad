// Addresses taken apart and values escaped by libcurl, in the forms the program relies on.
#include "engine/net/Url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::net::ParseUrl;
using engine::net::Url;
using engine::net::UrlForm;
using engine::net::UrlProblem;

TEST(UrlTest, AddressesAreTakenApartAndWrittenBackInTheirForm) {
    struct Case {
        const char* text;
        UrlForm form;
        // Expected Url::text. The first row shows what is normalised: the scheme becomes lower
        // case, while the host keeps its capitals.
        const char* written;
        const char* scheme;
        // An IPv6 host keeps its brackets, and a file address has an empty host.
        const char* host;
        // The port in the text, or else the scheme's default, 80 for http and 443 for https; 0 for
        // schemes such as "av" and "file", which get none here.
        int port;
        const char* pathAndQuery;
    };
    const Case cases[] = {
        {"HTTP://Example.com:8000/a?b=c#f", UrlForm::Escaped, "http://Example.com:8000/a?b=c#f", "http", "Example.com", 8000,
         "/a?b=c"},
        {"https://h", UrlForm::Escaped, "https://h/", "https", "h", 443, "/"},
        {"http://[::1]/x", UrlForm::Escaped, "http://[::1]/x", "http", "[::1]", 80, "/x"},
        // A blank is "%20" in the query too, so that it stays apart from a "+".
        {"http://h/a b?q=x y+z", UrlForm::Escaped, "http://h/a%20b?q=x%20y+z", "http", "h", 80, "/a%20b?q=x%20y+z"},
        {"http://h/\xED\x95\x9C?\xEB\x8B\xAC#\xEC\xB9", UrlForm::Escaped, "http://h/%ED%95%9C?%EB%8B%AC#%EC%B9", "http", "h", 80,
         "/%ED%95%9C?%EB%8B%AC"},
        {"http://h/%41%zz%e2<>", UrlForm::Escaped, "http://h/%41%zz%e2<>", "http", "h", 80, "/%41%zz%e2<>"},
        {"http://h/a/../b", UrlForm::Escaped, "http://h/b", "http", "h", 80, "/b"},
        {"http://h/a?", UrlForm::Escaped, "http://h/a", "http", "h", 80, "/a?"},
        {"http://\xED\x95\x9C.kr/a", UrlForm::Escaped, "http://\xED\x95\x9C.kr/a", "http", "\xED\x95\x9C.kr", 80, "/a"},
        // As written: the same bytes, whatever they are; any scheme.
        {"http://h/a b/\xED\x95\x9C?q=x y", UrlForm::AsWritten, "http://h/a b/\xED\x95\x9C?q=x y", "http", "h", 80,
         "/a b/\xED\x95\x9C?q=x y"},
        {"http://h/a/../b", UrlForm::AsWritten, "http://h/a/../b", "http", "h", 80, "/a/../b"},
        {"av://h/live", UrlForm::AsWritten, "av://h/live", "av", "h", 0, "/live"},
        {"file:///videos/a.mp4", UrlForm::AsWritten, "file:///videos/a.mp4", "file", "", 0, "/videos/a.mp4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as a failure, so that None afterwards proves ParseUrl reports success itself and
        // does not merely leave the value alone.
        UrlProblem problem = UrlProblem::Malformed;
        const std::optional<Url> url = ParseUrl(c.text, problem, c.form);
        // An ASSERT, because the checks below dereference the result.
        ASSERT_TRUE(url.has_value()) << engine::net::Describe(problem);
        EXPECT_EQ(problem, UrlProblem::None);
        EXPECT_EQ(url->text, c.written);
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(engine::net::PathAndQuery(*url), c.pathAndQuery);
    }
}

TEST(UrlTest, TextsThatAreNotAbsoluteAddressesSayWhy) {
    struct Case {
        const char* text;
        UrlProblem problem;
    };
    const Case cases[] = {
        {"", UrlProblem::NoScheme},
        {"videos/a.mp4", UrlProblem::NoScheme},
        {"/videos/a b.mp4", UrlProblem::NoScheme},
        {"http:h/a", UrlProblem::BadSlashes},
        {"http:/h/a", UrlProblem::BadSlashes},
        {"http:///a", UrlProblem::NoHost},
        {"http://[::1/", UrlProblem::UnclosedIpv6Host},
        {"http://", UrlProblem::NoHost},
        {"http://a b/", UrlProblem::BadHost},
        {"http://[::1 ]/", UrlProblem::BadIpv6Host},
        {"http://[zz]/", UrlProblem::BadIpv6Host},
        {"http://h:0/", UrlProblem::BadPort},
        {"http://h:65536/", UrlProblem::BadPort},
        {"http://h:8a/", UrlProblem::BadPort},
        {"http://h/a\nHost: x", UrlProblem::ControlCharacter},
        {"http://h/\t", UrlProblem::ControlCharacter},
        {"http://h/\x7F", UrlProblem::ControlCharacter},
    };
    // Both forms must refuse the same texts for the same reason; writing an address as it stands
    // does not loosen the checks.
    for (const UrlForm form : {UrlForm::Escaped, UrlForm::AsWritten})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            // No row expects None, so a match below shows that ParseUrl set the reason.
            UrlProblem problem = UrlProblem::None;
            EXPECT_EQ(ParseUrl(c.text, problem, form), std::nullopt);
            EXPECT_EQ(problem, c.problem) << engine::net::Describe(problem);
            EXPECT_FALSE(engine::net::Describe(problem).empty());
        }
    UrlProblem problem = UrlProblem::None;
    EXPECT_EQ(ParseUrl(std::string("http://h/a\0b", 12), problem), std::nullopt);
    EXPECT_EQ(problem, UrlProblem::ControlCharacter);
}

TEST(UrlTest, AComponentKeepsOnlyUnreservedCharactersAsTheyAre) {
    struct Case {
        // A std::string and not a char pointer, since the last row has a NUL in the middle that
        // must come out as "%00".
        std::string value;
        const char* escaped;
    };
    // Separators are escaped too, so a value cannot start a new path segment or query field. A
    // blank becomes "%20" and a plus "%2B", which keeps the two apart. Text beyond ASCII is
    // escaped byte by byte: the three bytes EB 8B AC give "%EB%8B%AC".
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b+c", "a%20b%2Bc"},
        {"a/b?c#d&e=f%g", "a%2Fb%3Fc%23d%26e%3Df%25g"},
        {"*!'()", "%2A%21%27%28%29"},
        {"[\xEB\x8B\xAC]", "%5B%EB%8B%AC%5D"},
        {std::string("a\0\r\n", 4), "a%00%0D%0A"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::net::EscapeComponent(c.value), c.escaped) << c.value;
}

}  // namespace
