#pragma once
// Content ids and image addresses come from the server and become file paths (a package, a
// main file, a thumbnail, an old-generation folder), so they are checked before any path is
// made: a name that could leave its folder gives no path at all.
#include <optional>
#include <string>
#include <string_view>

namespace CatalogPaths {

// One plain file name: not empty, not "." or "..", without "/", "\", ":" or NUL.
bool IsPlainName(std::string_view name);

// A content id's group: its part before the first "_" (all of it without one).
std::string_view GroupName(std::string_view id);

// Whether a content id may name files: the id and its group are plain names.
bool IsSafeContentId(std::string_view id);

// The path and query of an absolute address ("http://host/img/a.png?v=1" gives
// "/img/a.png?v=1"; a bare host gives "/"), without the fragment; none for text that is not
// an absolute address.
std::optional<std::string> PathAndQuery(std::string_view url);

// The cache file of an image address: the cache path of its path and query. None when the
// address has no such part, or when that part would not name a file inside the cache folder
// (a "." or ".." step, a "\" or NUL, no file name at the end).
std::optional<std::string> ThumbnailCachePath(std::string_view url);
// The same relative to the data directory ("cache/img/a.png?v=1").
std::optional<std::string> ThumbnailRelativePath(std::string_view url);

// Whether an image still has to be fetched: false for an empty address or when its cached file
// exists. An address without a cache path counts as missing (and is never fetched).
bool NeedsThumbnail(std::string_view imageUrl);

// ASCII letters in upper case; other bytes unchanged.
std::string ToUpperInvariant(std::string_view text);

}  // namespace CatalogPaths
