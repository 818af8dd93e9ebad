/*
 * Turns file: addresses into paths, reads whole files into memory and recognizes http and https
 * addresses. The functions share no state and report failure by an empty optional or false.
 */
#include "web/FileUrl.h"

#include "engine/core/Text.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

namespace engine::web {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::filesystem::path> FilePathOfUrl(const std::string& url) {
    // "file:///x" and "file:/x" (as addresses resolved against a file's come out) alike.
    if (!text::StartsWithIgnoringCase(url, "file:")) return std::nullopt;
    std::string_view rest = std::string_view(url).substr(5);
    if (rest.starts_with("//")) rest.remove_prefix(2);
    // Cut before decoding, so an escaped mark stays in the name: "/a%23b#top" gives "/a#b". If
    // neither mark occurs, both finds return npos and the whole rest is kept.
    rest = rest.substr(0, std::min(rest.find('?'), rest.find('#')));
    // "file://localhost/x" names "/x", as "file:///x" does.
    if (text::StartsWithIgnoringCase(rest, "localhost/")) rest.remove_prefix(9);
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // A percent sign without two hex digits after it is kept as it stands, so "/100%" stays
        // "/100%".
        if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
            path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return std::filesystem::path(path);
}

// An empty file gives an empty vector; none means that it could not be opened or read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool IsWebAddress(const std::string& url) { return text::StartsWithIgnoringCase(url, "http://") || text::StartsWithIgnoringCase(url, "https://"); }

}  // namespace engine::web
