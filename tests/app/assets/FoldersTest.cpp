/*
 * Exercises recursive folder copy and delete on real files inside a temporary directory. A test
 * writes a small tree, runs one Folders call on it and then reads the disk back. Copy results go
 * through Tree, which flattens a folder into a map, so one equality check covers names, bytes,
 * empty folders and unwanted extras. The waiting function passed to the copy records or ignores
 * the pause instead of sleeping, which keeps the tests fast.
 */
#include "assets/Folders.h"

#include "engine/core/Log.h"

#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FolderTest : public ::testing::Test {
protected:
    // Every file below `folder` by relative path, with its contents; folders as "<folder>/".
    static std::map<std::string, std::string> Tree(const fs::path& folder) {
        std::map<std::string, std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = fs::relative(entry.path(), folder).string();
            if (entry.is_directory()) {
                // The trailing slash keeps an empty folder visible in the map and distinct from an
                // empty file of the same name.
                tree[name + "/"] = "";
            } else {
                // Binary mode stops newline translation, so the comparison is byte for byte.
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream bytes;
                bytes << in.rdbuf();
                tree[name] = bytes.str();
            }
        }
        return tree;
    }

    // Must stay declared before root, because members initialise in declaration order and root
    // reads temp.Path().
    TempDirectory temp{"dalbo-folder-test"};
    fs::path root = temp.Path();
};

TEST_F(FolderTest, CopyRecreatesTheTreeOverwritingAndWaitsBeforeEachFileAndFolder) {
    const fs::path source = root / "source";
    WriteFile(source / "a.txt", "a");
    // The explicit length is needed: the first byte is zero, so building from the plain literal
    // would give an empty string.
    WriteFile(source / "b.bin", std::string("\0\1\2", 3));
    WriteFile(source / "sub" / "c.txt", "c");
    WriteFile(source / "sub" / "deeper" / "d.txt", "d");
    fs::create_directories(source / "empty");
    const fs::path target = root / "new" / "target";
    // Longer than the new "a", so a copy that overwrote without truncating would leave a visible
    // tail.
    WriteFile(target / "a.txt", "old contents that are longer");
    WriteFile(target / "kept.txt", "kept");

    std::vector<std::chrono::milliseconds> waits;
    Folders::CopyFolderRecursive(source.string(), target.string(),
                                    [&](std::chrono::milliseconds wait) { waits.push_back(wait); });

    // A copy merges into an existing target: the source's entries win, and files found only in the
    // target stay.
    std::map<std::string, std::string> expected = Tree(source);
    expected["kept.txt"] = "kept";
    EXPECT_EQ(Tree(target), expected);
    // Four files and three folders.
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>(7, std::chrono::milliseconds(50)));
}

TEST_F(FolderTest, CopyDoesNotFollowAFolderLinkAndRaisesFileSystemErrors) {
    const fs::path source = root / "source";
    WriteFile(source / "a.txt", "a");
    // The link points at its own parent folder, so a copy that followed it would descend into
    // itself again and again.
    fs::create_directory_symlink(source, source / "loop");
    engine::LogCapture log;
    Folders::CopyFolderRecursive(source.string(), (root / "target").string(), [](auto) {});
    EXPECT_EQ(Tree(root / "target"), (std::map<std::string, std::string>{{"a.txt", "a"}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not following the folder link"));

    EXPECT_THROW(Folders::CopyFolderRecursive((root / "missing").string(), (root / "t2").string(), [](auto) {}),
                 fs::filesystem_error);
}

TEST_F(FolderTest, DeleteRemovesReadOnlyFilesAndFoldersButNothingALinkPointsTo) {
    const fs::path base = root / "base";
    WriteFile(base / "locked.txt", "x");
    WriteFile(base / "sub" / "inner.txt", "y");
    WriteFile(root / "outside.txt", "outside");
    // Read-only on purpose: if the delete loosened permissions through the link, the check on this
    // file's mode below would show it.
    fs::permissions(root / "outside.txt", fs::perms::owner_read, fs::perm_options::replace);
    fs::create_symlink(root / "outside.txt", base / "link");
    fs::permissions(base / "locked.txt", fs::perms::owner_read, fs::perm_options::replace);
    fs::permissions(base / "sub" / "inner.txt", fs::perms::owner_read, fs::perm_options::replace);
    // Set after the file inside is written, since a folder without write permission accepts no new
    // entries. On POSIX it also blocks removing entries, so the delete has to restore the
    // permission first.
    fs::permissions(base / "sub", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);

    Folders::DeleteFolderRecursive(base.string());
    EXPECT_FALSE(fs::exists(base));
    EXPECT_TRUE(fs::exists(root / "outside.txt"));
    EXPECT_EQ(fs::status(root / "outside.txt").permissions() & fs::perms::all, fs::perms::owner_read);

    EXPECT_THROW(Folders::DeleteFolderRecursive((root / "missing").string()), fs::filesystem_error);
}

}  // namespace
