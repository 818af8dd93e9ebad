#pragma once
// Which part of a content tree answers a request path. Pure: nothing here touches a file.
//
// Paths are matched as the client sent them (still percent-encoded), so that a placeholder
// holding an encoded "/" (a device id "a/b" arrives as "a%2Fb") stays one segment.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace contentserver {

// The path of a request target: everything before "?".
std::string_view PathOfTarget(std::string_view target);

// The answer file, relative to the tree, of an API path: "/cc/terms/terms" → "api/terms.json",
// "/cc/terms/privacy" → "api/privacy.json", "/cc/version/{version}/{store}/{device}" →
// "api/version.json", "/cc_data/contents/{store}/{device}/{version}" → "api/contents.json",
// "/cc_data/songs/{store}/{device}/{version}" → "api/songs.json". A placeholder is any one
// non-empty segment. nullopt for every other path.
std::optional<std::string> ApiFileOf(std::string_view rawPath);

// The file below the tree's "files/" folder that a "/files/<path>" path names, decoded segment
// by segment. nullopt unless every decoded segment is a plain name: not empty, not "." or "..",
// without "/", "\" or NUL, and with well-formed percent escapes. So no path leaves "files/".
std::optional<std::filesystem::path> StaticFileOf(std::string_view rawPath);

inline constexpr const char* kJsonContentType = "application/json; charset=utf-8";

// The Content-Type a file is served with, from its extension.
std::string ContentTypeOf(const std::filesystem::path& file);

}  // namespace contentserver
