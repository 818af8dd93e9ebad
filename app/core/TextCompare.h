#pragma once
// Text comparison shared by the catalogue and the device bridge.
#include <algorithm>
#include <cctype>
#include <string_view>

// Equal letter by letter, ignoring the case of ASCII letters (ids, names, locale codes).
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}
