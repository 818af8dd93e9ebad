#pragma once
// Generated trees for the content-kit tests, and what the tests read from them: answers as
// JSON, packages unpacked with the application's unzip code, main-file paths derived from a
// content id the way the application derives them.
#include "ContentKit.h"
#include "platform/TempDirectory.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

namespace contentkit::test {

using Json = nlohmann::json;

// Generates into a fresh folder; fails the test (and throws) when generation fails.
class GeneratedTree {
public:
    explicit GeneratedTree(KitOptions options);
    const std::filesystem::path& Root() const { return root_; }
    const KitSummary& Summary() const { return summary_; }
    // api/<name>.json
    Json Answer(const std::string& name) const;
    // The tree's file of an answer's address ("{{BASE}}/files/<path>").
    std::filesystem::path FileOf(const std::string& address) const;

private:
    TempDirectory folder_;
    std::filesystem::path root_;
    KitSummary summary_;
};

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
