/*
 * Turns a request path into a file name by cutting it at each "/" and comparing or decoding the
 * pieces. Splitting comes before decoding in both lookups, so an encoded slash cannot create a new
 * segment. API paths map to fixed names from a table, while static paths are built from the
 * decoded request and must pass a name check first.
 */
#include "ContentRoutes.h"

#include "engine/core/Text.h"

#include <vector>

namespace contentserver {
namespace {

// Empty segments are kept: "/a//b" gives "a", "", "b", and a slash at the end adds an empty last
// one. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitSegments(std::string_view rawPath) {
    std::vector<std::string_view> segments;
    if (rawPath.empty() || rawPath.front() != '/') return segments;
    rawPath.remove_prefix(1);
    while (true) {
        const std::size_t slash = rawPath.find('/');
        segments.push_back(rawPath.substr(0, slash));
        if (slash == std::string_view::npos) break;
        rawPath.remove_prefix(slash + 1);
    }
    return segments;
}

// The API paths, segment by segment; "*" is a placeholder: any one non-empty segment.
struct ApiRoute {
    std::vector<std::string_view> segments;
    const char* file;
};

const ApiRoute kApiRoutes[] = {
    {{"cc", "terms", "terms"}, "api/terms.json"},
    {{"cc", "terms", "privacy"}, "api/privacy.json"},
    {{"cc", "version", "*", "*", "*"}, "api/version.json"},
    {{"cc_data", "contents", "*", "*", "*"}, "api/contents.json"},
    {{"cc_data", "songs", "*", "*", "*"}, "api/songs.json"},
};

// The counts must be equal, so "/cc/terms/terms/" with its empty fourth segment does not match.
bool Matches(const ApiRoute& route, const std::vector<std::string_view>& segments) {
    if (segments.size() != route.segments.size()) return false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const bool placeholder = route.segments[i] == "*";
        if (placeholder ? segments[i].empty() : segments[i] != route.segments[i]) return false;
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes once only: "%252F" becomes "%2F", not "/". A "+" stays as it is.
std::optional<std::string> PercentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded.push_back(text[i]);
            continue;
        }
        // Both digits must be there: "%4" is refused, while "%41" just fits and gives "A".
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
}

// Has to see the decoded name, or "%2e%2e" would pass as something other than "..". The explicit
// length 3 keeps the NUL in the search set, where a plain C string would end before it.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

std::string_view PathOfTarget(std::string_view target) { return target.substr(0, target.find('?')); }

std::optional<std::string> ApiFileOf(std::string_view rawPath) {
    const std::vector<std::string_view> segments = SplitSegments(rawPath);
    for (const ApiRoute& route : kApiRoutes)
        if (Matches(route, segments)) return route.file;
    return std::nullopt;
}

// "/files" has too few segments, and "/files/" fails on its empty name, so neither names the
// folder itself.
std::optional<std::filesystem::path> StaticFileOf(std::string_view rawPath) {
    const std::vector<std::string_view> segments = SplitSegments(rawPath);
    if (segments.size() < 2 || segments[0] != "files") return std::nullopt;
    std::filesystem::path file;
    for (auto segment = segments.begin() + 1; segment != segments.end(); ++segment) {
        const std::optional<std::string> name = PercentDecode(*segment);
        if (!name || !IsPlainName(*name)) return std::nullopt;
        // Appending an absolute path would replace what was built so far; the check above rules
        // that out by refusing slashes.
        file /= *name;
    }
    return file;
}

std::string ContentTypeOf(const std::filesystem::path& file) {
    struct Type {
        const char* extension;
        const char* contentType;
    };
    // The same table as deploy/nginx/content-routes.conf, so both servers label files alike.
    static constexpr Type kTypes[] = {
        {".json", kJsonContentType},
        {".zip", "application/zip"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".html", "text/html; charset=utf-8"},
        {".mp4", "video/mp4"},
    };
    // Only the last extension counts, in any case: "A.PNG" is looked up as ".png".
    const std::string extension = engine::text::ToLower(file.extension().string());
    for (const Type& type : kTypes)
        if (extension == type.extension) return type.contentType;
    return "application/octet-stream";
}

}  // namespace contentserver
