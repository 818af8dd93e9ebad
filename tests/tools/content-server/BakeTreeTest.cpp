/*
 * Runs the bake-tree.sh script as a separate process on a sample content tree and judges it by
 * exit code, error text and the files it leaves. Each test gets its own tree and work folder from
 * the fixture, and Bake passes the tree, the base address and the output folder in that order. One
 * test covers a successful bake, the others cover refusals, which must leave no output folder
 * behind.
 */
#include "BaseAddress.h"
#include "SampleTree.h"

#include "support/RunProcess.h"

#include <gtest/gtest.h>

namespace contentserver::test {
namespace {

const std::string kBakeScript = std::string(DALBO_DEPLOY_NGINX_DIR) + "/bake-tree.sh";

struct Outcome {
    // Starts at -1 so that an Outcome nobody filled in matches neither the 0 of success nor the 1
    // of a refusal.
    int exit = -1;
    std::string errors;
};

class BakeTreeTest : public ::testing::Test {
protected:
    // Keeps the exit code and the error stream; the tests do not look at standard output.
    static Outcome Bake(const std::string& tree, const std::string& base, const std::filesystem::path& out) {
        const dalbo::interop::ProcessResult run = dalbo::interop::RunProcess({kBakeScript, tree, base, out.string()});
        return {run.exitCode, run.err};
    }

    // GoogleTest builds a new fixture for each test, so the link that one test adds to its tree
    // does not reach the others.
    SampleTree sample;
    TempDirectory work{"dalbo-content-server-test"};
};

TEST_F(BakeTreeTest, TheAnswersGetTheBaseAndEveryOtherFileIsCopiedAsItIs) {
    const std::filesystem::path out = work.Path() / "baked";
    // The base is given with a trailing slash and expected without it, since the addresses in the
    // answers bring their own slash after the placeholder.
    ASSERT_EQ(Bake(sample.Root().string(), "http://content.example.org:8080/", out).exit, 0);
    for (const char* answer : {"terms", "privacy", "version", "contents", "songs"}) {
        SCOPED_TRACE(answer);
        EXPECT_EQ(ReadFile(out / "api" / (std::string(answer) + ".json")),
                  WithBaseAddress(sample.Api(answer), "http://content.example.org:8080"));
    }
    EXPECT_TRUE(ReadFile(out / "files" / SampleTree::kPackage) == sample.File(SampleTree::kPackage));
    EXPECT_EQ(ReadFile(out / "files" / SampleTree::kNoticePage), sample.File(SampleTree::kNoticePage));
    // Checked for existence because an empty file is easily lost in a copy, and comparing contents
    // could not tell it from a missing one if both read as empty.
    EXPECT_TRUE(std::filesystem::exists(out / "files" / SampleTree::kEmptyFile));
    EXPECT_EQ(sample.Api("version").find("http://content.example.org"), std::string::npos) << "the tree itself is untouched";
}

TEST_F(BakeTreeTest, RefusesWhatCannotBeServedSafely) {
    std::filesystem::create_directories(work.Path() / "full");
    WriteFile(work.Path() / "full/x", "x");
    struct Case {
        std::string tree;
        std::string base;
        std::string out;
        const char* errorFragment;
    };
    const std::string tree = sample.Root().string();
    const std::string fresh = (work.Path() / "fresh").string();
    const std::vector<Case> cases = {
        {work.Path().string(), "http://h", fresh, "is not a content tree"},
        {tree, "ftp://h", fresh, "BASE must be http://HOST[:PORT]"},
        {tree, "http://h/dalbo", fresh, "without a path"},
        {tree, "http://h\",\"x", fresh, "BASE must be"},
        {tree, "http://h|x", fresh, "BASE must be"},
        {tree, "http://h&x", fresh, "BASE must be"},
        {tree, "http://", fresh, "BASE must be"},
        {tree, "http://h", (work.Path() / "full").string(), "exists and is not empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base + " " + c.out);
        const Outcome outcome = Bake(c.tree, c.base, c.out);
        EXPECT_EQ(outcome.exit, 1);
        EXPECT_NE(outcome.errors.find(c.errorFragment), std::string::npos) << outcome.errors;
        // The rows share `fresh`, so an output folder created before a refusal shows up here, at
        // the row that caused it.
        EXPECT_FALSE(std::filesystem::exists(fresh));
    }
}

TEST_F(BakeTreeTest, RefusesATreeWithLinks) {
    // The link points outside the tree, so a bake that followed it would put a file of the machine
    // among the served ones. Creating the link does not read its target.
    std::filesystem::create_symlink("/etc/passwd", sample.Root() / "files/passwd.png");
    const Outcome outcome = Bake(sample.Root().string(), "http://h", work.Path() / "baked");
    EXPECT_EQ(outcome.exit, 1);
    EXPECT_NE(outcome.errors.find("holds a symbolic link"), std::string::npos) << outcome.errors;
    EXPECT_FALSE(std::filesystem::exists(work.Path() / "baked"));
}

}  // namespace
}  // namespace contentserver::test
