#pragma once
// A small hand-made content tree in a fresh temporary folder, removed at the end: tree.json,
// the five API answers with the base-address token in their values, a package bigger than one
// send block, a thumbnail, a Korean page, an empty file, and a file beside files/ that must
// never be served.
#include "support/TempDirectory.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace contentserver::test {

class SampleTree {
public:
    SampleTree();

    const std::filesystem::path& Root() const { return root_; }
    // The answer file of an API route as stored, with the token: "terms", "version", ...
    std::string Api(const std::string& name) const { return ReadFile(root_ / "api" / (name + ".json")); }
    std::string File(const std::string& relativeToFiles) const { return ReadFile(root_ / "files" / relativeToFiles); }

    static constexpr const char* kPackage = "packages/dalbo_0101.zip";
    static constexpr std::size_t kPackageBytes = 300 * 1024 + 17;
    static constexpr const char* kThumbnail = "thumbs/dalbo_0101_color.png";
    static constexpr const char* kNoticePage = "pages/notice.html";
    static constexpr const char* kEmptyFile = "events/empty.png";

private:
    TempDirectory folder_{"dalbo-content-server-test"};
    std::filesystem::path root_;
};

}  // namespace contentserver::test
