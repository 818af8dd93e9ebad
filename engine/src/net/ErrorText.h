#pragma once
// The engine's own, stable error texts for web requests (libcurl's wording changes between
// versions and never contains the lower-case word "timeout", which callers look for).
#include <curl/curl.h>

#include <string>
#include <string_view>

namespace engine::net::detail {

inline constexpr std::string_view kAbortedText = "Request aborted";
inline constexpr std::string_view kStoppedText = "Request stopped by its receiver";
inline constexpr std::string_view kTimeoutText = "Request timeout";

// A failed transfer; `easy` tells which host it talked to last.
std::string TransportErrorText(CURLcode code, CURL* easy, const char* errorBuffer);
// An answer with status 400 or above: its status line, completed with the standard reason
// phrase when the line has none (HTTP/2 sends none).
std::string HttpErrorText(long code, std::string_view statusLine);
// A URL as it may appear in a message: control characters replaced, long ones shortened.
std::string Printable(std::string_view url);

}  // namespace engine::net::detail
