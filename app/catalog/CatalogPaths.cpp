#include "catalog/CatalogPaths.h"

#include "core/FileConstants.h"

#include "engine/net/Url.h"

#include <sys/stat.h>

#include <algorithm>

namespace CatalogPaths {
namespace {

// A relative path below a folder, "/" between its steps: each step is a plain name except
// that empty steps are allowed between names; the last step names the file.
bool NamesFileInside(std::string_view path) {
    // The length 2 is given because the NUL would otherwise end the literal and only the backslash
    // would be looked for.
    if (path.empty() || path.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('/', start);
        const std::string_view step = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (step == "." || step == "..") return false;
        // An empty last step means no file name: "img/" is refused, while "img//a.png" passes
        // because its empty step lies in between.
        if (end == std::string_view::npos) return !step.empty();
        start = end + 1;
    }
}

}  // namespace

bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == ':' || c == '\0'; });
}

std::string_view GroupName(std::string_view id) { return id.substr(0, id.find('_')); }

// The group becomes a folder of its own, so it is checked too: ".._x" is a plain name, but its
// group is "..".
bool IsSafeContentId(std::string_view id) { return IsPlainName(id) && IsPlainName(GroupName(id)); }

std::optional<std::string> PathAndQuery(std::string_view url) {
    // As written: the cache file's name must stay what it was for the same address.
    engine::net::UrlProblem problem = engine::net::UrlProblem::None;
    const std::optional<engine::net::Url> parsed = engine::net::ParseUrl(url, problem, engine::net::UrlForm::AsWritten);
    if (!parsed || parsed->host.empty()) return std::nullopt;
    return engine::net::PathAndQuery(*parsed);
}

std::optional<std::string> ThumbnailRelativePath(std::string_view url) {
    const std::optional<std::string> pathAndQuery = PathAndQuery(url);
    // PathAndQuery's result starts with "/", so dropping one character is valid even for a bare
    // host, whose empty rest is then refused. The query is checked as part of the name, so a ".."
    // step inside it is refused as well.
    if (!pathAndQuery || !NamesFileInside(std::string_view(*pathAndQuery).substr(1))) return std::nullopt;
    return FileConstants::_cachePath + *pathAndQuery;
}

std::optional<std::string> ThumbnailCachePath(std::string_view url) {
    const std::optional<std::string> relative = ThumbnailRelativePath(url);
    if (!relative) return std::nullopt;
    return FileConstants::GetPathForDocumentsPath(*relative);
}

bool NeedsThumbnail(std::string_view imageUrl) {
    if (imageUrl.empty()) return false;
    const std::optional<std::string> cached = ThumbnailCachePath(imageUrl);
    // Looked up once per record at every merge: the plain call, without a path object.
    struct stat status;
    // A failed stat for whatever reason counts as missing.
    return !cached || ::stat(cached->c_str(), &status) != 0;
}

std::string ToUpperInvariant(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

}  // namespace CatalogPaths
