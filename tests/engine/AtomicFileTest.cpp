#include "engine/core/AtomicFile.h"

#include "support/FileSizeLimit.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <iterator>
#include <optional>
#include <set>

namespace {

std::size_t FilesIn(const std::filesystem::path& folder) {
    // The empty braces stand for a default directory_iterator, which is the end of any listing.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The pieces, one of them longer than the slices sent on to the disk, become the file on
// Commit and not before, whether or not a file was there.
TEST(AtomicFileWriter, PiecesBecomeTheFileOnCommit) {
    const std::string big(3 << 20, 'b');
    const std::string pieces[] = {"head", big, "", "tail"};
    const std::optional<std::string> olds[] = {std::nullopt, std::string(5 << 20, 'o')};
    for (const std::optional<std::string>& old : olds) {
        TempDirectory folder;
        const std::filesystem::path file = folder / "save";
        if (old) WriteFile(file, *old);

        engine::AtomicFileWriter writer(file);
        for (const std::string& piece : pieces) writer.Write(piece);
        EXPECT_EQ(std::filesystem::exists(file), old.has_value());
        EXPECT_EQ(old ? ReadFile(file) : "", old.value_or("")) << "the old file until Commit";
        writer.Commit();

        EXPECT_EQ(ReadFile(file), "head" + big + "tail") << (old ? "replacing" : "new");
        EXPECT_EQ(FilesIn(folder.Path()), 1u) << "no temporary file is left behind";
    }
}

// Abandoned midway (the producer failed) or failing to write, the old file stays as it was.
TEST(AtomicFileWriter, AnUnfinishedReplacementLeavesTheOldFile) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> attempt;
    };
    const Case cases[] = {
        {"destroyed without Commit",
         [](const std::filesystem::path& file) {
             engine::AtomicFileWriter writer(file);
             writer.Write(std::string(2 << 20, 'n'));
         }},
        {"a write that fails",
         [](const std::filesystem::path& file) {
             engine::AtomicFileWriter writer(file);
             FileSizeLimit limit(1 << 20);
             try {
                 writer.Write(std::string(2 << 20, 'n'));
                 ADD_FAILURE() << "the write beyond the size limit succeeded";
             } catch (const engine::FileError& error) {
                 EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
             }
         }},
    };
    for (const Case& c : cases) {
        TempDirectory folder;
        const std::filesystem::path file = folder / "save";
        WriteFile(file, "old");
        c.attempt(file);
        EXPECT_EQ(ReadFile(file), "old") << c.what;
        EXPECT_EQ(FilesIn(folder.Path()), 1u) << c.what << ": no temporary file is left behind";
    }
}

// A replacement keeps the permissions someone gave the file; a new file is its owner's only.
TEST(AtomicFileWriter, AReplacedFileKeepsItsPermissions) {
    auto modeOf = [](const std::filesystem::path& file) {
        struct stat status {};
        EXPECT_EQ(::stat(file.c_str(), &status), 0);
        return status.st_mode & 0777;
    };
    TempDirectory folder;
    const std::filesystem::path file = folder / "save";
    engine::WriteFileAtomically(file, "new");
    EXPECT_EQ(modeOf(file), 0600u);
    for (mode_t mode : {0644u, 0640u, 0400u}) {
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        engine::WriteFileAtomically(file, "replaced");
        EXPECT_EQ(modeOf(file), mode);
        EXPECT_EQ(ReadFile(file), "replaced");
    }
}

// What a killed process left beside a file goes at the next start; nothing else does.
TEST(AtomicFileWriter, StaleTemporaryFilesOfAFileAreRemoved) {
    TempDirectory folder;
    const std::set<std::string> stale = {"save.tmpA1b2C3", "save.tmpzzzzzz"};
    const std::set<std::string> kept = {"save", "save.tmp", "save.tmpA1b2C", "save.tmpA1b2C34", "other.tmpA1b2C3",
                                        "save.corrupt"};
    for (const std::string& name : stale) WriteFile(folder / name, "half a save");
    for (const std::string& name : kept) WriteFile(folder / name, "kept");
    std::filesystem::create_directory(folder / "save.tmpFOLDER");

    engine::RemoveStaleTemporaryFiles(folder / "save");

    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) left.insert(entry.path().filename());
    std::set<std::string> expected = kept;
    expected.insert("save.tmpFOLDER");
    EXPECT_EQ(left, expected);
    engine::RemoveStaleTemporaryFiles(folder / "missing-folder" / "save");  // nothing to do, no error
}

}  // namespace
