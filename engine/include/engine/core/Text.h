#pragma once
// Small text helpers used all over: case-blind comparison of ASCII letters, trimming of blanks,
// walking UTF-8 one code point at a time. Case folding touches the ASCII letters A-Z only and
// never depends on the process's locale; other bytes (UTF-8 included) compare as they are.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::text {

// `c` with A-Z turned into a-z (a-z into A-Z); every other byte as it is.
constexpr char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The ASCII blanks: space, tab, CR, LF, vertical tab, form feed.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// `text` with A-Z turned into a-z.
std::string ToLower(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);
// True for an empty fragment.
bool ContainsIgnoringCase(std::string_view text, std::string_view fragment);

// `text` without the ASCII blanks at either end, or at its end only.
std::string_view Trim(std::string_view text);
std::string_view TrimEnd(std::string_view text);

// The code point at `offset`; `offset` moves past it. A malformed or cut sequence reads as
// U+FFFD and advances one byte, so every byte offset reached is a valid place to cut.
// `offset` must be below text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& offset);

std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine::text
