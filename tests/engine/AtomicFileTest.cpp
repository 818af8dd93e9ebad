/*
 * Checks a writer that collects a file in pieces and puts it in place in one step on Commit. Until
 * then the old file, or its absence, must be all that a reader sees. Both ways of not finishing,
 * leaving without Commit and a failed write, must keep the old contents. Every test also counts
 * the entries in the folder, since a leftover temporary file would be a second one.
 */
#include "engine/core/AtomicFile.h"

#include "platform/FileSizeLimit.h"
#include "platform/TempDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>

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
    // The old file of 5 MiB is larger than the new one of about 3 MiB, so writing over it in place
    // would leave a tail of old bytes.
    const std::optional<std::string> olds[] = {std::nullopt, std::string(5 << 20, 'o')};
    for (const std::optional<std::string>& old : olds) {
        TempDirectory folder;
        const std::filesystem::path file = folder / "save";
        if (old) WriteText(file, *old);

        engine::AtomicFileWriter writer(file);
        // The pieces include an empty one, which must add nothing and must not end the file.
        for (const std::string& piece : pieces) writer.Write(piece);
        EXPECT_EQ(std::filesystem::exists(file), old.has_value());
        // The file is read only where an old one exists, as before Commit there is otherwise
        // nothing to open.
        EXPECT_EQ(old ? ReadText(file) : "", old.value_or("")) << "the old file until Commit";
        writer.Commit();

        EXPECT_EQ(ReadText(file), "head" + big + "tail") << (old ? "replacing" : "new");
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
             // The writer is destroyed when the lambda returns, so its cleanup is finished before
             // the caller looks at the folder.
             engine::AtomicFileWriter writer(file);
             writer.Write(std::string(2 << 20, 'n'));
         }},
        {"a write that fails",
         [](const std::filesystem::path& file) {
             engine::AtomicFileWriter writer(file);
             // The limit of 1 MiB is half of what is written. Declared after the writer, it is
             // destroyed first, so the writer's own destructor runs last.
             FileSizeLimit limit(1 << 20);
             try {
                 writer.Write(std::string(2 << 20, 'n'));
                 ADD_FAILURE() << "the write beyond the size limit succeeded";
             } catch (const engine::FileError& error) {
                 // The message must contain the path the caller asked for, so that the failure can
                 // be traced to the file being saved.
                 EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
             }
         }},
    };
    for (const Case& c : cases) {
        TempDirectory folder;
        const std::filesystem::path file = folder / "save";
        WriteText(file, "old");
        c.attempt(file);
        EXPECT_EQ(ReadText(file), "old") << c.what;
        EXPECT_EQ(FilesIn(folder.Path()), 1u) << c.what << ": no temporary file is left behind";
    }
}

}  // namespace
