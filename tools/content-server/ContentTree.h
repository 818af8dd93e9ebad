#pragma once
// A content tree on disk, as dalbo-content-kit writes it: tree.json, the five answers under
// api/ and the files served at /files/ under files/. The reader checks the tree once when it is
// opened; the answers and files are read when they are asked for, so a tree written again
// while the server runs is served as it is then.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace contentserver {

class ContentTree {
public:
    // What a request path names in the tree.
    struct Entry {
        std::filesystem::path file;
        // An API answer: JSON text holding the base-address token.
        bool isApiAnswer = false;
        std::string contentType;
    };

    // nullopt, with `error` saying what is wrong and what to do, unless `root` holds a
    // tree.json of format "dalbo-content-tree" version 1 and the five API answers.
    static std::optional<ContentTree> Open(const std::filesystem::path& root, std::string& error);

    const std::filesystem::path& Root() const { return root_; }

    // The answer file of an API path or the regular file of a "/files/..." path (see
    // ContentRoutes.h); nullopt when the tree holds nothing there. A file reached through a
    // link that leads out of files/ counts as nothing.
    std::optional<Entry> Find(std::string_view rawPath) const;

private:
    explicit ContentTree(std::filesystem::path root);

    std::filesystem::path root_;   // canonical
    std::filesystem::path files_;  // canonical root_/files
};

}  // namespace contentserver
