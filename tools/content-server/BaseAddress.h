#pragma once
// The base address written into the answers: the address the client used to reach the server.
#include <string>
#include <string_view>

namespace contentserver {

// The token the content tree's answers hold wherever the server's base address goes.
inline constexpr std::string_view kBaseToken = "{{BASE}}";

// "http://" + the Host header when it is a plain host with an optional port ("127.0.0.1:8000",
// "content.example.org", "[::1]:8000"); else `fallback`. The header comes from outside and
// goes into JSON text, so anything else (quotes, blanks, a path, an empty value) is not used.
std::string BaseAddressFor(std::string_view hostHeader, std::string_view fallback);

// `text` with every kBaseToken replaced by `base`.
std::string WithBaseAddress(std::string_view text, std::string_view base);

}  // namespace contentserver
