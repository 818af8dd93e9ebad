// What the worker makes of an archive's entries: names, folders, links, damage and targets
// it cannot write.
#include "support/BigFileTransferArchives.h"

#include "engine/core/Log.h"
#include "support/FileSizeLimit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <iterator>
#include <optional>

namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

class BigFileTransferArchiveTest : public BigFileTransferFixture {
protected:
    // Unpacks `entries` into a fresh folder, then the same entries over the files made.
    void ExpectUnpackedTwice(const std::vector<ArchiveEntry>& entries, const std::function<void(const fs::path&)>& check) {
        const fs::path archive = Dir() / "package.zip";
        const fs::path folder = Dir() / "out";
        for (const char* round : {"into an empty folder", "over the unpacked files"}) {
            SCOPED_TRACE(round);
            WriteArchive(archive, entries);
            const JobRecorder::Completion done = Unzip(archive, folder);
            EXPECT_TRUE(done.success) << done.message;
            check(folder);
        }
    }
};

TEST_F(BigFileTransferArchiveTest, KoreanNamesEmptyEntriesFoldersWithoutEntriesAndRepeatedNames) {
    const std::string big(3 << 20, 'z');  // several buffers' worth
    const std::vector<ArchiveEntry> entries = {
        {"달보/인사.txt", "안녕, 나는 달보야!"},
        {"a/b/c/deep.txt", "deep"},  // no entries for a/, a/b/, a/b/c/
        {"empty.txt", ""},
        ArchiveEntry::Stored("stored-empty.bin", ""),
        ArchiveEntry::Stored("stored.bin", std::string("\0\1\2\3", 4)),
        ArchiveEntry::Folder("달보/빈 폴더/"),
        ArchiveEntry::Folder("only-folder/"),
        {"big.txt", big},
        {"./dot/../inside.txt", "inside"},
        {"twice.txt", "first"},
        {"a/twice.txt", "nested"},
        {"./twice.txt", "second"},  // the same file again: the later entry wins
    };
    ExpectUnpackedTwice(entries, [&](const fs::path& out) {
        EXPECT_EQ(ReadFile(out / "달보" / "인사.txt"), "안녕, 나는 달보야!");
        EXPECT_EQ(ReadFile(out / "a" / "b" / "c" / "deep.txt"), "deep");
        EXPECT_TRUE(fs::is_regular_file(out / "empty.txt"));
        EXPECT_EQ(fs::file_size(out / "empty.txt"), 0u);
        EXPECT_EQ(fs::file_size(out / "stored-empty.bin"), 0u);
        EXPECT_EQ(ReadFile(out / "stored.bin"), std::string("\0\1\2\3", 4));
        EXPECT_TRUE(fs::is_directory(out / "달보" / "빈 폴더"));
        EXPECT_TRUE(fs::is_directory(out / "only-folder"));
        EXPECT_TRUE(ReadFile(out / "big.txt") == big);
        EXPECT_EQ(ReadFile(out / "inside.txt"), "inside");
        EXPECT_EQ(ReadFile(out / "twice.txt"), "second");
    });
}

TEST_F(BigFileTransferArchiveTest, OtherCompressionMethodsAreUnpackedToo) {
    std::vector<ArchiveEntry> entries;
    std::vector<std::string> names;
    for (const zip_int32_t method : {ZIP_CM_BZIP2, ZIP_CM_XZ}) {
        if (!zip_compression_method_supported(method, 1)) continue;
        names.push_back("method" + std::to_string(method) + ".txt");
        entries.push_back({names.back(), std::string(100000, 'm') + names.back(), ArchiveEntry::Kind::File, method});
    }
    if (entries.empty()) GTEST_SKIP() << "this libzip compresses with deflate only";
    ExpectUnpackedTwice(entries, [&](const fs::path& out) {
        for (const std::string& name : names) EXPECT_EQ(ReadFile(out / name), std::string(100000, 'm') + name);
    });
}

TEST_F(BigFileTransferArchiveTest, EntriesLandingOutsideTheFolderAreRefused) {
    const std::string outside = (Dir() / "outside.txt").string();
    struct Case {
        std::string name;
        std::string data;
        const char* message;
    };
    const Case cases[] = {
        {"../outside.txt", "x", "IO_ExtractingResultsInOutside"},
        {"sub/../../outside.txt", "x", "IO_ExtractingResultsInOutside"},
        {outside, "x", "IO_ExtractingResultsInOutside"},  // absolute
        {"..\\outside.txt", "x", "IO_ExtractingResultsInOutside"},
        {"sub\\..\\..\\outside.txt", "x", "IO_ExtractingResultsInOutside"},
        {"\\outside.txt", "x", "IO_ExtractingResultsInOutside"},
        {"C:\\outside.txt", "x", "IO_ExtractingResultsInOutside"},
        {"c:outside.txt", "x", "IO_ExtractingResultsInOutside"},
        {"..", "", "IO_ExtractingResultsInOutside"},
        {"folder/", "data", "IO_DirectoryNameWithData"},
        {"folder\\", "data", "IO_DirectoryNameWithData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path archive = Dir() / "hostile.zip";
        const fs::path folder = Dir() / "out";
        fs::remove_all(folder);
        WriteArchive(archive, {{"before.txt", "kept"}, {c.name, c.data}, {"after.txt", "never"}});
        engine::LogCapture log;
        const JobRecorder::Completion done = Unzip(archive, folder);
        EXPECT_FALSE(done.success);
        EXPECT_EQ(done.message, c.message);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "entry \"" + c.name + "\""));
        EXPECT_TRUE(fs::exists(archive));
        EXPECT_EQ(ReadFile(folder / "before.txt"), "kept");
        EXPECT_FALSE(fs::exists(folder / "after.txt"));
        EXPECT_FALSE(fs::exists(outside));
    }
}

TEST_F(BigFileTransferArchiveTest, SymbolicLinksAreNeitherMadeNorFollowed) {
    const fs::path secret = Dir() / "elsewhere" / "secret.txt";
    WriteFile(secret, "secret");

    // A link entry becomes a regular file holding the link's text.
    ExpectUnpackedTwice({ArchiveEntry::Link("link", "../elsewhere")}, [&](const fs::path& out) {
        EXPECT_FALSE(fs::is_symlink(out / "link"));
        EXPECT_EQ(ReadFile(out / "link"), "../elsewhere");
    });

    // Links already in the folder: a file's place is replaced, a folder's place is refused.
    const fs::path folder = Dir() / "target";
    fs::create_directories(folder);
    fs::create_symlink(secret, folder / "linked.txt");
    fs::create_hard_link(secret, folder / "hard.txt");
    fs::create_directory_symlink(Dir() / "elsewhere", folder / "linked-folder");
    const fs::path archive = Dir() / "links.zip";
    WriteArchive(archive, {{"linked.txt", "mine"}, {"hard.txt", "mine too"}});
    EXPECT_TRUE(Unzip(archive, folder).success);
    EXPECT_FALSE(fs::is_symlink(folder / "linked.txt"));
    EXPECT_EQ(ReadFile(folder / "linked.txt"), "mine");
    EXPECT_EQ(ReadFile(folder / "hard.txt"), "mine too");
    EXPECT_EQ(ReadFile(secret), "secret");

    WriteArchive(archive, {{"linked-folder/secret.txt", "overwritten"}, {"linked-folder/new.txt", "new"}});
    const JobRecorder::Completion refused = Unzip(archive, folder);
    EXPECT_FALSE(refused.success);
    EXPECT_THAT(refused.message, HasSubstr("symbolic link"));
    EXPECT_EQ(ReadFile(secret), "secret");
    EXPECT_FALSE(fs::exists(Dir() / "elsewhere" / "new.txt"));
    EXPECT_TRUE(fs::is_symlink(folder / "linked-folder"));
}

// Names with control characters are damage, not files to make; the log shows them escaped and
// cut to a sane length.
TEST_F(BigFileTransferArchiveTest, EntryNamesWithControlCharactersAreRefusedAndLoggedEscaped) {
    struct Case {
        std::string name;
        std::string logged;
    };
    const Case cases[] = {
        {"line\nbreak.txt", "line\\nbreak.txt"},
        {"tab\there.txt", "tab\\there.txt"},
        {"colour\x1b[31m.txt", "colour\\x1b[31m.txt"},
        {std::string(300, 'a') + "\n", std::string(200, 'a') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        const fs::path archive = Dir() / "hostile.zip";
        const fs::path folder = Dir() / "out";
        fs::remove_all(folder);
        WriteArchive(archive, {{"before.txt", "kept"}, {c.name, "x"}, {"after.txt", "never"}});
        engine::LogCapture log;
        const JobRecorder::Completion done = Unzip(archive, folder);
        EXPECT_FALSE(done.success);
        EXPECT_THAT(done.message, HasSubstr("an entry name holds a control character"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "entry \"" + c.logged + "\""));
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, c.name));
        EXPECT_EQ(ReadFile(folder / "before.txt"), "kept");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "only the file before it";
    }
}

// An entry whose data inflate beyond its declared size (a deflate bomb) is stopped before
// anything beyond that size is written: under a file size limit just above it, the failure is
// the archive's, not the disk's.
TEST_F(BigFileTransferArchiveTest, AnEntryLongerThanItsDeclaredSizeStopsBeforeWritingMore) {
    const fs::path archive = Dir() / "bomb.zip";
    WriteArchive(archive, {{"first.txt", "first"}, {"bomb.bin", std::string(std::size_t{8} << 20, '\0')}});
    std::string bytes = ReadFile(archive);
    auto declare = [&bytes](std::size_t header, std::size_t offset) {
        const std::uint32_t declared = 1000;
        std::memcpy(&bytes[header + offset], &declared, sizeof declared);
    };
    const std::size_t local = bytes.find("PK\x03\x04", bytes.find("PK\x03\x04") + 4);
    const std::size_t central = bytes.find("PK\x01\x02", bytes.find("PK\x01\x02") + 4);
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    declare(local, 22);
    declare(central, 24);
    WriteFile(archive, bytes);

    const fs::path folder = Dir() / "out";
    std::optional<JobRecorder::Completion> done;
    {
        FileSizeLimit limit(64 << 10);
        done = Unzip(archive, folder);
    }
    EXPECT_FALSE(done->success);
    EXPECT_THAT(done->message, HasSubstr("longer than its declared size"));
    EXPECT_EQ(ReadFile(folder / "first.txt"), "first");
    EXPECT_FALSE(fs::exists(folder / "bomb.bin"));
}

TEST_F(BigFileTransferArchiveTest, DamagedOrMissingArchivesFailAndKeepWhatWasWritten) {
    const fs::path archive = Dir() / "damaged.zip";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* message;
        bool firstFileWritten;
    };
    const std::string payload = "PAYLOAD-" + std::string(4000, 'p');
    const Case cases[] = {
        {"truncated",
         [&] {
             WriteArchive(archive, {{"first.txt", "first"}, {"second.txt", payload}});
             fs::resize_file(archive, fs::file_size(archive) / 2);
         },
         "damaged", false},
        {"not a zip archive", [&] { WriteFile(archive, "this is not an archive"); }, "Not a zip archive", false},
        {"bad CRC",
         [&] {
             WriteArchive(archive, {ArchiveEntry::Stored("first.txt", "first"), ArchiveEntry::Stored("second.txt", payload)});
             std::string bytes = ReadFile(archive);
             bytes[bytes.find("PAYLOAD-") + 100] = 'q';
             WriteFile(archive, bytes);
         },
         "CRC error", true},
        {"damaged compressed data",
         [&] {
             WriteArchive(archive, {ArchiveEntry::Stored("first.txt", "first"), {"second.txt", payload}});
             std::string bytes = ReadFile(archive);
             const std::size_t data = bytes.find("second.txt") + 10;  // the local header's name ends here
             for (std::size_t i = data; i < data + 16; ++i) bytes[i] = '\xff';
             WriteFile(archive, bytes);
         },
         "damaged", true},
        {"missing", [&] { fs::remove(archive); }, "Cannot open the archive", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = Dir() / c.what;
        c.make();
        const bool existed = fs::exists(archive);
        const JobRecorder::Completion done = Unzip(archive, folder);
        EXPECT_FALSE(done.success);
        EXPECT_THAT(done.message, HasSubstr(c.message));
        EXPECT_THAT(done.message, HasSubstr(archive.string()));
        EXPECT_EQ(fs::exists(archive), existed);
        EXPECT_EQ(fs::exists(folder / "first.txt"), c.firstFileWritten);
        EXPECT_FALSE(fs::exists(folder / "second.txt"));  // a file with bad data is not left behind
    }
}

TEST_F(BigFileTransferArchiveTest, AFileThatCannotBeWrittenWholeIsRemoved) {
    // The process may write no file beyond 64 KiB: as a full disk does, writing fails midway.
    const fs::path archive = Dir() / "package.zip";
    WriteArchive(archive, {{"small.txt", "small"}, ArchiveEntry::Stored("large.bin", std::string(1 << 20, 'L'))});
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = 64 << 10;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const JobRecorder::Completion done = Unzip(archive, Dir() / "out");
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(done.success);
    EXPECT_THAT(done.message, HasSubstr("Cannot write the file " + (Dir() / "out" / "large.bin").string()));
    EXPECT_THAT(done.message, HasSubstr(std::strerror(EFBIG)));
    EXPECT_EQ(ReadFile(Dir() / "out" / "small.txt"), "small");
    EXPECT_FALSE(fs::exists(Dir() / "out" / "large.bin"));
    EXPECT_TRUE(fs::exists(archive));
}

TEST_F(BigFileTransferArchiveTest, UnwritableTargetsFailAndKeepTheArchive) {
    const fs::path archive = Dir() / "package.zip";
    struct Case {
        const char* what;
        fs::path folder;
        fs::path blocker;  // a file where a folder has to go
        const char* message;
    };
    const Case cases[] = {
        {"the unzip path is a file", Dir() / "file-target", Dir() / "file-target", "Cannot create the folder"},
        {"a file where a sub-folder goes", Dir() / "out", Dir() / "out" / "sub", "Cannot create the folder"},
        {"a folder where a file goes", Dir() / "out2", Dir() / "out2" / "sub" / "file.txt" / "x", "Cannot create the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(c.blocker, "blocking");
        WriteArchive(archive, {{"top.txt", "top"}, {"sub/file.txt", "file"}});
        const JobRecorder::Completion done = Unzip(archive, c.folder);
        EXPECT_FALSE(done.success);
        EXPECT_THAT(done.message, HasSubstr(c.message));
        EXPECT_TRUE(fs::exists(archive));
        EXPECT_EQ(ReadFile(c.blocker), "blocking");
    }
}

}  // namespace
