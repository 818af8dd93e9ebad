/*
 * Checks once that a folder holds a complete content tree, then maps request paths to files in it.
 * Open resolves the root to its canonical path, checks tree.json, then the API answers, and only
 * then builds a ContentTree; the first failed check fills the caller's error text. Find tries a
 * path as an API route first and as a static file second. For static files it compares resolved
 * paths, so both paths kept in the object have to stay canonical.
 */
#include "ContentTree.h"

#include "ContentRoutes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace contentserver {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTreeFormat = "dalbo-content-tree";
constexpr int kTreeVersion = 1;
constexpr const char* kApiFiles[] = {"api/terms.json", "api/privacy.json", "api/version.json", "api/contents.json",
                                     "api/songs.json"};

std::string RegenerateHint(const fs::path& root) {
    return "make one with: dalbo-content-kit generate " + root.string();
}

// Empty when tree.json describes a tree this reader knows, else what is wrong with it.
std::string CheckTreeFile(const fs::path& root) {
    const fs::path treeFile = root / "tree.json";
    std::ifstream in(treeFile, std::ios::binary);
    if (!in) return treeFile.string() + " is missing, so " + root.string() + " is not a content tree (" + RegenerateHint(root) + ")";
    // The false argument turns parse exceptions off: malformed text comes back as a discarded
    // value, which the next line reports.
    const nlohmann::json tree = nlohmann::json::parse(in, nullptr, false);
    if (tree.is_discarded() || !tree.is_object()) return treeFile.string() + " is not valid JSON (" + RegenerateHint(root) + ")";
    if (tree.value("format", "") != kTreeFormat)
        return treeFile.string() + " does not say \"format\": \"" + kTreeFormat + "\" (" + RegenerateHint(root) + ")";
    const nlohmann::json& version = tree["version"];
    if (!version.is_number_integer() || version.get<int>() != kTreeVersion)
        return treeFile.string() + " has version " + version.dump() + "; this server reads version " +
               std::to_string(kTreeVersion) + " (" + RegenerateHint(root) + ")";
    return {};
}

// Compares whole path components, not characters: /t/files2/a is not below /t/files, because
// files2 and files differ. Both paths must be resolved already, as a ".." would be compared like a
// plain name.
bool IsBelow(const fs::path& file, const fs::path& folder) {
    const auto [end, unused] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return end == folder.end();
}

}  // namespace

ContentTree::ContentTree(fs::path root) : root_(std::move(root)), files_(root_ / "files") {}

std::optional<ContentTree> ContentTree::Open(const fs::path& root, std::string& error) {
    std::error_code failure;
    const fs::path canonical = fs::canonical(root, failure);
    if (failure || !fs::is_directory(canonical)) {
        error = root.string() + " is not a folder (" + RegenerateHint(root) + ")";
        return std::nullopt;
    }
    error = CheckTreeFile(canonical);
    if (!error.empty()) return std::nullopt;
    for (const char* api : kApiFiles) {
        if (!fs::is_regular_file(canonical / api)) {
            error = (root / api).string() + " is missing: the content tree is incomplete (" + RegenerateHint(root) + ")";
            return std::nullopt;
        }
    }
    ContentTree tree(canonical);
    // The folder of the files may be a link itself; what it leads to is the boundary.
    tree.files_ = fs::weakly_canonical(tree.files_, failure);
    return tree;
}

std::optional<ContentTree::Entry> ContentTree::Find(std::string_view rawPath) const {
    if (const std::optional<std::string> api = ApiFileOf(rawPath)) {
        return Entry{root_ / *api, true, ContentTypeOf(*api)};
    }
    const std::optional<fs::path> relative = StaticFileOf(rawPath);
    if (!relative) return std::nullopt;
    std::error_code failure;
    // canonical follows links and ".." and fails when nothing exists there, so IsBelow judges the
    // file the path really leads to. The folder itself passes IsBelow and is turned down by
    // is_regular_file.
    const fs::path file = fs::canonical(files_ / *relative, failure);
    if (failure || !IsBelow(file, files_) || !fs::is_regular_file(file, failure)) return std::nullopt;
    return Entry{file, false, ContentTypeOf(file)};
}

}  // namespace contentserver
