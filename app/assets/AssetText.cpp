/*
 * Small text helpers for bundle and asset names, returning new strings except for FileNameOf,
 * whose view is valid only as long as the text passed in.
 */
#include "assets/AssetText.h"

namespace KrAssetBundle {

std::string ToLowerInvariant(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
    // An empty search text would match at every position without advancing, so the loop would not
    // end.
    if (what.empty()) return std::string(text);
    std::string out;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(what, start)) != std::string_view::npos; start = found + what.size()) {
        out.append(text.substr(start, found - start));
        out.append(with);
    }
    out.append(text.substr(start));
    return out;
}

// Keeps the first slash of each run, so "scenes//main" becomes "scenes/main".
std::string CollapseSlashes(std::string_view path) {
    std::string out;
    for (char c : path)
        if (c != '/' || out.empty() || out.back() != '/') out.push_back(c);
    return out;
}

std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace KrAssetBundle
