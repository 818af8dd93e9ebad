#pragma once
// Generated trees for the content-kit tests, and what the tests read from them: answers as
// JSON, packages unpacked with the application's unzip code, main-file paths derived from a
// content id the way the application derives them.
#include "ContentKit.h"
#include "support/TempDirectory.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

namespace contentkit::test {

using Json = nlohmann::json;

// A tree on disk.
class TreeView {
public:
    explicit TreeView(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& Root() const { return root_; }
    // api/<name>.json
    Json Answer(const std::string& name) const;
    // The tree's file of an answer's address ("{{BASE}}/files/<path>").
    std::filesystem::path FileOf(const std::string& address) const;

private:
    std::filesystem::path root_;
};

// The folder of a GeneratedTree, made before the view of it.
struct TreeFolder {
    TempDirectory folder;
};

// Generates into a fresh folder; fails the test (and throws) when generation fails.
class GeneratedTree : private TreeFolder, public TreeView {
public:
    explicit GeneratedTree(KitOptions options);
    const KitSummary& Summary() const { return summary_; }

private:
    KitSummary summary_;
};

// The default tree (KitOptions{} with `threads`), generated once per build of the test program
// and then shared by its test processes, which only read it: it lies in the build folder with
// the test program's size and time beside it, under a lock.
TreeView SharedDefaultTree(unsigned threads);

Json ReadJson(const std::filesystem::path& file);

// Unpacks `package` into `dataDir` with the application's ZipExtractor; the files it wrote,
// relative to `dataDir`.
std::set<std::string> Unpack(const std::filesystem::path& package, const std::filesystem::path& dataDir);

// Every regular file below `folder`, relative, with "/".
std::set<std::string> FilesBelow(const std::filesystem::path& folder);

// The main files the application derives from a content id: the asset-bundle folder, then the
// lower case of "Assets/Resource_Editor/Contents/Dalbo/<group>/<id>.quabe.movra3d" (a call) or
// ".../Songs/<group>/<id>.mp4" (a song).
std::string ExpectedCallFile(const std::string& id);
std::string ExpectedSongFile(const std::string& id);
std::string ExpectedBackgroundFile(const std::string& name, int variant);

// The bytes of a file.
std::string ReadAll(const std::filesystem::path& file);

}  // namespace contentkit::test
