/*
 * Exercises ContentTree against real folders on disk. Each test that needs a tree builds its own
 * SampleTree, so files deleted or links added in one test cannot reach another. Open either yields
 * a tree or leaves an empty optional and fills the error text; Find is then asked for URL paths,
 * and an empty result means the path leads to nothing that may be served. The refusals are checked
 * on files that do exist in the sample, so a pass cannot come from a file merely being absent.
 */
#include "ContentTree.h"

#include "SampleTree.h"

#include <gtest/gtest.h>

namespace contentserver {
namespace {

using test::SampleTree;


// Each row starts from a complete sample and spoils one thing. The error text is matched by
// fragment, so the wording around it may change, but the fragments themselves are relied on here.
TEST(ContentTree, OpensOnlyACompleteTreeOfFormatVersion1) {
    struct Case {
        const char* what;
        const char* treeJson;      // nullptr: no tree.json
        const char* missingApi;    // an answer to delete, or nullptr
        const char* errorFragment;  // nullptr: opens
    };
    const Case cases[] = {
        {"complete", R"({"format": "dalbo-content-tree", "version": 1})", nullptr, nullptr},
        {"no tree.json", nullptr, nullptr, "tree.json is missing, so"},
        {"not JSON", "{format", nullptr, "tree.json is not valid JSON"},
        {"a list", "[1]", nullptr, "is not valid JSON"},
        {"other format", R"({"format": "other", "version": 1})", nullptr, "does not say \"format\": \"dalbo-content-tree\""},
        {"newer version", R"({"format": "dalbo-content-tree", "version": 2})", nullptr, "has version 2; this server reads version 1"},
        {"version as text", R"({"format": "dalbo-content-tree", "version": "1"})", nullptr, "has version \"1\""},
        {"songs missing", R"({"format": "dalbo-content-tree", "version": 1})", "api/songs.json", "api/songs.json is missing: the content tree is incomplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleTree sample;
        // The sample comes with a valid tree.json. Removing it first lets a row with a null
        // treeJson stand for a missing file, while the other rows write their own text in its
        // place.
        std::filesystem::remove(sample.Root() / "tree.json");
        if (c.treeJson) WriteFile(sample.Root() / "tree.json", c.treeJson);
        if (c.missingApi) std::filesystem::remove(sample.Root() / c.missingApi);
        std::string error;
        const std::optional<ContentTree> tree = ContentTree::Open(sample.Root(), error);
        // A null fragment marks the row that must open. The checks after the continue are for
        // refusals and would search for a null string without it.
        if (!c.errorFragment) {
            EXPECT_TRUE(tree.has_value()) << error;
            continue;
        }
        EXPECT_FALSE(tree.has_value());
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
        // Whatever the reason for a refusal, the message must also name the command that generates
        // a tree.
        EXPECT_NE(error.find("dalbo-content-kit generate"), std::string::npos) << error;
    }
}

TEST(ContentTree, AMissingFolderIsNotATree) {
    std::string error;
    // The folder itself is absent here, which must give a different message from a folder without
    // tree.json.
    EXPECT_FALSE(ContentTree::Open("/nonexistent/dalbo-tree", error));
    EXPECT_NE(error.find("/nonexistent/dalbo-tree is not a folder"), std::string::npos) << error;
}

TEST(ContentTree, FindsAnswersAndRegularFilesOnly) {
    SampleTree sample;
    std::string error;
    const std::optional<ContentTree> tree = ContentTree::Open(sample.Root(), error);
    ASSERT_TRUE(tree) << error;

    // The sample holds one version.json, which names 2.3.0 as the last version. Asking with 1.2.3
    // still finds it, so the version, store and device in the path do not choose the file.
    const auto version = tree->Find("/cc/version/1.2.3/G/abc");
    ASSERT_TRUE(version);
    EXPECT_TRUE(version->isApiAnswer);
    EXPECT_EQ(version->file.filename(), "version.json");

    const auto package = tree->Find("/files/packages/dalbo_0101.zip");
    ASSERT_TRUE(package);
    EXPECT_FALSE(package->isApiAnswer);
    EXPECT_EQ(package->contentType, "application/zip");

    EXPECT_FALSE(tree->Find("/files/packages"));  // a folder
    EXPECT_FALSE(tree->Find("/files/packages/missing.zip"));
    // secret.txt really exists beside files/, so this must fail because the path climbs out of the
    // folder.
    EXPECT_FALSE(tree->Find("/files/../secret.txt"));
}

TEST(ContentTree, LinksOutOfTheFilesFolderLeadNowhere) {
    SampleTree sample;
    const std::filesystem::path files = sample.Root() / "files";
    // Three links cover the cases: a file outside files/, a folder outside it, and a file inside
    // it. Both outside targets exist, so following either link would find something.
    std::filesystem::create_symlink(sample.Root() / "secret.txt", files / "secret-link.txt");
    std::filesystem::create_directory_symlink(sample.Root() / "api", files / "api-link");
    std::filesystem::create_symlink(files / "thumbs/dalbo_0101_color.png", files / "thumb-link.png");
    std::string error;
    const std::optional<ContentTree> tree = ContentTree::Open(sample.Root(), error);
    ASSERT_TRUE(tree) << error;
    EXPECT_FALSE(tree->Find("/files/secret-link.txt"));
    // The link is a folder in the middle of the path and terms.json itself is a regular file.
    // Looking only at the last path component would miss that it lies outside.
    EXPECT_FALSE(tree->Find("/files/api-link/terms.json"));
    EXPECT_TRUE(tree->Find("/files/thumb-link.png"));  // a link that stays inside is a file like any other
}

}  // namespace
}  // namespace contentserver
