/*
 * Compares text without regard to case, trims blanks and decodes UTF-8. The comparisons go char by
 * char, so a letter of several bytes is not folded as a unit. The trimming functions return views
 * into the caller's text, which must outlive them. NextCodePoint moves its offset on every path,
 * which is what lets DecodeUtf8 finish on broken input.
 */
#include "engine/core/Text.h"

#include <algorithm>

namespace engine::text {
namespace {

bool SameLetter(char a, char b) { return ToLower(a) == ToLower(b); }

}  // namespace

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = ToLower(c);
    return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return std::ranges::equal(a, b, SameLetter); }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap for a suffix longer than the
    // text.
    return text.size() >= suffix.size() && EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

bool ContainsIgnoringCase(std::string_view text, std::string_view fragment) {
    // With both views empty, search returns text.end(), so the empty fragment needs its own test.
    return std::search(text.begin(), text.end(), fragment.begin(), fragment.end(), SameLetter) != text.end() ||
           fragment.empty();
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return TrimEnd(text);
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Needs offset below text.size(). A stray lead byte, a cut-off sequence or a wrong continuation
// byte gives U+FFFD and skips one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& offset) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(offset);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++offset;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++offset;
        return kReplacement;
    }
    if (offset + length > text.size()) {
        ++offset;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(offset + i);
        if ((next & 0xC0) != 0x80) {
            ++offset;
            return kReplacement;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6 | 0x29
        // = 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    offset += length;
    return value;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string decoded;
    for (std::size_t offset = 0; offset < text.size();) decoded.push_back(NextCodePoint(text, offset));
    return decoded;
}

}  // namespace engine::text
