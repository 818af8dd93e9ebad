#pragma once
// Addresses, read and escaped by libcurl's URL parser: the one place the program takes an
// address apart (the transport, the app's request addresses, the thumbnail cache, the video
// player) and percent-encodes a value for one.
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

// Why a text is not an absolute address.
enum class UrlProblem {
    None,
    ControlCharacter,  // a line break, tab, NUL, DEL... anywhere in it
    NoScheme,          // no "scheme:" at its start: a relative address or a file path
    BadSlashes,        // the scheme of an address with a host is not followed by "//"
    NoHost,            // also "http:///h", which libcurl alone would read as "http://h/"
    BadHost,
    BadIpv6Host,
    UnclosedIpv6Host,
    BadPort,           // not a number from 1 to 65535
    Malformed,         // anything else libcurl refuses
};

enum class UrlForm {
    // What the transport sends: dot segments resolved; blanks and bytes outside ASCII
    // percent-encoded in upper case, a blank as "%20" in the query too (where "+" would be
    // read as a plus by some and as a blank by others); existing escapes and other
    // characters kept as written.
    Escaped,
    // As written, for keys derived from the address (the thumbnail cache): nothing is encoded
    // or resolved; spaces are allowed.
    AsWritten,
};

struct Url {
    std::string scheme;    // lower case
    std::string host;      // as written, an IPv6 literal in brackets; empty for "file:" addresses
    int port = 0;          // the one written, else the scheme's default (0 when it has none)
    std::string path;      // "/" at least when there is a host
    std::optional<std::string> query;  // without its "?"; none without a "?"
    std::string fragment;  // without its "#"
    std::string text;      // the whole address in `form`
};

// Reads an absolute address of any scheme. On failure answers nothing and sets `problem`.
std::optional<Url> ParseUrl(std::string_view text, UrlProblem& problem, UrlForm form = UrlForm::Escaped);

// The reason for a problem, worded to follow "... is not a valid address: ".
std::string_view Describe(UrlProblem problem);

// The path and query of an address as a request line carries them ("/a?b"); no fragment.
std::string PathAndQuery(const Url& url);

// Percent-encodes every byte but letters, digits and "-._~", so that `value` stands as one
// component (a path segment, a query value, a mailto field) whatever it holds: "a b" becomes
// "a%20b", "a/b" "a%2Fb", "한" "%ED%95%9C".
std::string EscapeComponent(std::string_view value);

}  // namespace engine::net
