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

#include <cstdint>
#include <iterator>
#include <optional>
#include <set>

namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Adds a check for archives that must give the same files whether the target folder is new or
// already filled. Both rounds matter because the worker unpacks an empty folder in one call, but
// goes entry by entry once files are in the way.
class BigFileTransferArchiveTest : public BigFileTransferFixture {
protected:
    // Unpacks `entries` into a fresh folder, then the same entries over the files made.
    void ExpectUnpackedTwice(const std::vector<ArchiveEntry>& entries, const std::function<void(const fs::path&)>& check) {
        const fs::path archive = Dir() / "package.zip";
        const fs::path folder = Dir() / "out";
        for (const char* round : {"into an empty folder", "over the unpacked files"}) {
            SCOPED_TRACE(round);
            // A successful unzip deletes the archive, so each round writes it anew. The folder is
            // left alone, which is how the second round meets the files of the first.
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
        // The explicit length 4 keeps the leading NUL byte. Built from the literal alone, the
        // string would end at that byte and be empty.
        EXPECT_EQ(ReadFile(out / "stored.bin"), std::string("\0\1\2\3", 4));
        EXPECT_TRUE(fs::is_directory(out / "달보" / "빈 폴더"));
        EXPECT_TRUE(fs::is_directory(out / "only-folder"));
        // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of 3 MiB.
        EXPECT_TRUE(ReadFile(out / "big.txt") == big);
        EXPECT_EQ(ReadFile(out / "inside.txt"), "inside");
        EXPECT_EQ(ReadFile(out / "twice.txt"), "second");
    });
}

TEST_F(BigFileTransferArchiveTest, OtherCompressionMethodsAreUnpackedToo) {
    std::vector<ArchiveEntry> entries;
    std::vector<std::string> names;
    for (const zip_int32_t method : {ZIP_CM_BZIP2, ZIP_CM_XZ}) {
        // The argument 1 asks whether libzip can compress with the method, not merely read it. The
        // test has to write the archive itself, so a method without a compressor is left out.
        if (!zip_compression_method_supported(method, 1)) continue;
        names.push_back("method" + std::to_string(method) + ".txt");
        entries.push_back({names.back(), std::string(100000, 'm') + names.back(), ArchiveEntry::Kind::File, method});
    }
    // With no entries the checks below would have nothing to look at and the test would pass
    // without testing anything, so it reports itself as skipped.
    if (entries.empty()) GTEST_SKIP() << "this libzip compresses with deflate only";
    ExpectUnpackedTwice(entries, [&](const fs::path& out) {
        for (const std::string& name : names) EXPECT_EQ(ReadFile(out / name), std::string(100000, 'm') + name);
    });
}

TEST_F(BigFileTransferArchiveTest, EntriesLandingOutsideTheFolderAreRefused) {
    // The place the climbing names aim at. From Dir()/out, "../outside.txt" goes up one level;
    // "sub/../../outside.txt" goes down one and up two, which ends at the same file.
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
        // Clearing the folder makes before.txt and the absence of after.txt results of this case
        // alone.
        fs::remove_all(folder);
        // The refused entry stands between two good ones. Finding the first file but not the last
        // shows that unpacking stops at the bad entry instead of skipping it, and that work
        // already done is kept.
        WriteArchive(archive, {{"before.txt", "kept"}, {c.name, c.data}, {"after.txt", "never"}});
        engine::LogCapture log;
        const JobRecorder::Completion done = Unzip(archive, folder);
        EXPECT_FALSE(done.success);
        EXPECT_EQ(done.message, c.message);
        // These names hold no control characters, so the log is expected to show them unchanged,
        // single backslashes included.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "entry \"" + c.name + "\""));
        EXPECT_TRUE(fs::exists(archive));
        EXPECT_EQ(ReadFile(folder / "before.txt"), "kept");
        EXPECT_FALSE(fs::exists(folder / "after.txt"));
        EXPECT_FALSE(fs::exists(outside));
    }
}

TEST_F(BigFileTransferArchiveTest, SymbolicLinksAreNeitherMadeNorFollowed) {
    // Lies outside both target folders. Its content is read again after each of the later unzips,
    // because a write that went through a link would show up here.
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
    // A hard link is no symbolic link, so a check for links would not notice it. Truncating and
    // rewriting hard.txt in place would change secret.txt as well, since both names share one
    // file; the name has to get a new file of its own.
    fs::create_hard_link(secret, folder / "hard.txt");
    fs::create_directory_symlink(Dir() / "elsewhere", folder / "linked-folder");
    const fs::path archive = Dir() / "links.zip";
    WriteArchive(archive, {{"linked.txt", "mine"}, {"hard.txt", "mine too"}});
    EXPECT_TRUE(Unzip(archive, folder).success);
    EXPECT_FALSE(fs::is_symlink(folder / "linked.txt"));
    EXPECT_EQ(ReadFile(folder / "linked.txt"), "mine");
    EXPECT_EQ(ReadFile(folder / "hard.txt"), "mine too");
    EXPECT_EQ(ReadFile(secret), "secret");

    // One entry names a file that exists behind the link and the other a file that does not, so
    // both overwriting and creating through a linked folder are covered.
    WriteArchive(archive, {{"linked-folder/secret.txt", "overwritten"}, {"linked-folder/new.txt", "new"}});
    const JobRecorder::Completion refused = Unzip(archive, folder);
    EXPECT_FALSE(refused.success);
    EXPECT_THAT(refused.message, HasSubstr("symbolic link"));
    EXPECT_EQ(ReadFile(secret), "secret");
    EXPECT_FALSE(fs::exists(Dir() / "elsewhere" / "new.txt"));
    // The refusal leaves the link as it was, neither removed nor turned into a real folder.
    EXPECT_TRUE(fs::is_symlink(folder / "linked-folder"));
}

// Names with control characters are damage, not files to make; the log shows them escaped and
// cut to a sane length.
TEST_F(BigFileTransferArchiveTest, EntryNamesWithControlCharactersAreRefusedAndLoggedEscaped) {
    struct Case {
        std::string name;
        std::string logged;
    };
    // The last name is 300 letters and a newline, 301 characters in all. It is refused for a
    // character the log never gets to show, because only the first 200 characters and "..." are
    // logged.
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
        // The raw form must be absent too: a real newline from a name would split the log line in
        // two.
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, c.name));
        EXPECT_EQ(ReadFile(folder / "before.txt"), "kept");
        // The {} becomes a default directory_iterator, which is the end iterator, so distance
        // counts the folder's direct entries.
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
    // Overwrites a four-byte size field in the record that starts at `header`. Zip numbers are
    // little-endian and memcpy copies in host order, so this relies on a little-endian machine,
    // where 1000 (0x3E8) is laid down as E8 03 00 00.
    auto declare = [&bytes](std::size_t header, std::size_t offset) {
        const std::uint32_t declared = 1000;
        std::memcpy(&bytes[header + offset], &declared, sizeof declared);
    };
    // Finds the second record, that of bomb.bin. The inner find stops at the record of first.txt,
    // and adding 4 moves past its signature; without that the outer find would return the same
    // record again.
    const std::size_t local = bytes.find("PK\x03\x04", bytes.find("PK\x03\x04") + 4);
    const std::size_t central = bytes.find("PK\x01\x02", bytes.find("PK\x01\x02") + 4);
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    // The uncompressed size is kept twice, at offset 22 of the local header and at offset 24 of
    // the central record. Both are changed to the same value, so that the two copies do not
    // contradict each other and the length of the data is what gives the entry away.
    declare(local, 22);
    declare(central, 24);
    WriteFile(archive, bytes);

    const fs::path folder = Dir() / "out";
    std::optional<JobRecorder::Completion> done;
    {
        // The limit object lives only as long as this block. The optional carries the result out
        // to the checks that follow.
        FileSizeLimit limit(64 << 10);
        done = Unzip(archive, folder);
    }
    EXPECT_FALSE(done->success);
    EXPECT_THAT(done->message, HasSubstr("longer than its declared size"));
    EXPECT_EQ(ReadFile(folder / "first.txt"), "first");
    // The unfinished file is removed, while the entry completed before it stays.
    EXPECT_FALSE(fs::exists(folder / "bomb.bin"));
}

TEST_F(BigFileTransferArchiveTest, DamagedOrMissingArchivesFailAndKeepWhatWasWritten) {
    const fs::path archive = Dir() / "damaged.zip";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* message;
        // Tells when the damage comes to light: false if the archive already fails on opening,
        // true if it opens and only the data of the second entry turn out bad.
        bool firstFileWritten;
    };
    const std::string payload = "PAYLOAD-" + std::string(4000, 'p');
    const Case cases[] = {
        {"truncated",
         [&] {
             WriteArchive(archive, {{"first.txt", "first"}, {"second.txt", payload}});
             // A zip archive keeps its directory at the end, so cutting it in half takes the
             // directory away and no entry can be looked up. This is why even first.txt is not
             // written.
             fs::resize_file(archive, fs::file_size(archive) / 2);
         },
         "damaged", false},
        {"not a zip archive", [&] { WriteFile(archive, "this is not an archive"); }, "Not a zip archive", false},
        {"bad CRC",
         [&] {
             WriteArchive(archive, {ArchiveEntry::Stored("first.txt", "first"), ArchiveEntry::Stored("second.txt", payload)});
             std::string bytes = ReadFile(archive);
             // The marker can be found because a stored entry keeps its data uncompressed. Offset
             // 100 is past the 8 marker bytes and among the 4000 letters p, so the change keeps
             // the length and the structure intact and only the checksum no longer fits.
             bytes[bytes.find("PAYLOAD-") + 100] = 'q';
             WriteFile(archive, bytes);
         },
         "CRC error", true},
        {"damaged compressed data",
         [&] {
             WriteArchive(archive, {ArchiveEntry::Stored("first.txt", "first"), {"second.txt", payload}});
             std::string bytes = ReadFile(archive);
             // The search meets the local header first, as local records come before the central
             // directory. The name has 10 characters, hence the 10.
             const std::size_t data = bytes.find("second.txt") + 10;  // the local header's name ends here
             // In deflate, a leading 0xff byte sets both bits of the block type, a value the
             // format reserves, so the data cannot be decoded at all instead of decoding to wrong
             // text.
             for (std::size_t i = data; i < data + 16; ++i) bytes[i] = '\xff';
             WriteFile(archive, bytes);
         },
         "damaged", true},
        {"missing", [&] { fs::remove(archive); }, "Cannot open the archive", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so that a first.txt from an earlier case cannot count for a
        // later one.
        const fs::path folder = Dir() / c.what;
        c.make();
        // Read after make(), because the last case deletes the archive. A failed unzip must leave
        // things as they were, whether the archive is there or not.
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
    // The sizes lie on both sides of the limit: 5 bytes fit, 1 MiB is 16 times too much. The
    // archive itself is also over 1 MiB, since large.bin is stored, so it has to be written before
    // the limit is set.
    WriteArchive(archive, {{"small.txt", "small"}, ArchiveEntry::Stored("large.bin", std::string(1 << 20, 'L'))});
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
    // limit, but could not raise a lowered hard limit.
    limited.rlim_cur = 64 << 10;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with EFBIG and the worker sees an ordinary error.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const JobRecorder::Completion done = Unzip(archive, Dir() / "out");
    // Limit and handler belong to the whole process, so both are put back before anything else
    // runs. The limit goes first, while the signal is still ignored.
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
    // In the last case the blocker is the file "x" below sub/file.txt. Creating it makes file.txt
    // a folder, just where the archive has a file of that name.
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
        // Whatever stands in the way must survive with its content; it is not replaced to make
        // room.
        EXPECT_EQ(ReadFile(c.blocker), "blocking");
    }
}

}  // namespace

namespace {

// The offset of the `nth` (from 0) zip record with this signature in `bytes`.
std::size_t FindRecord(const std::string& bytes, const char* signature, int nth) {
    // Each further search starts 4 bytes on, past the signature just found, so nth = 1 gives the
    // second record. The result is npos if there are fewer. Raw bytes are searched, so a signature
    // inside stored data counts as well, which one case below depends on.
    std::size_t at = bytes.find(signature);
    for (int i = 0; i < nth && at != std::string::npos; ++i) at = bytes.find(signature, at + 4);
    return at;
}

// Overwrites four bytes in place and never grows the string, so at + 4 must not exceed its size.
// The value goes in with the host's byte order, which fits the zip format on little-endian
// machines.
void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) { std::memcpy(&bytes[at], &value, sizeof value); }

constexpr std::size_t kCentralOffsetField = 42;  // the local header's offset in a central record

}  // namespace

// Entries whose bytes overlap unpack to far more than the archive holds (one local entry listed
// a thousand times turns 255 KiB into 2 GiB): the archive is refused before anything is written.
TEST_F(BigFileTransferArchiveTest, EntriesThatShareBytesAreRefusedBeforeAnythingIsWritten) {
    const fs::path archive = Dir() / "overlap.zip";
    const std::string data(20000, 'd');
    struct Case {
        const char* what;
        std::function<std::string()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"one local entry listed under two names",  // its header names only one of them
         [&] {
             WriteArchive(archive, {{"first.txt", "first"}, {"a.bin", data}, {"b.bin", data}});
             std::string bytes = ReadFile(archive);
             const std::size_t a = FindRecord(bytes, "PK\x03\x04", 1);
             // Central record 2 belongs to b.bin and now points at the local header of a.bin. The
             // directory says b.bin while the header it leads to says a.bin.
             PutU32(bytes, FindRecord(bytes, "PK\x01\x02", 2) + kCentralOffsetField, static_cast<std::uint32_t>(a));
             return bytes;
         },
         "Zip archive inconsistent"},
        {"an entry lies inside another's data",
         [&] {
             // The inner entry's local record, copied whole into the outer entry's stored data.
             WriteArchive(archive, {ArchiveEntry::Stored("inner.txt", data)});
             std::string inner = ReadFile(archive);
             // Cutting at the central directory leaves the local header, the name and the data:
             // one complete record that can be carried inside another entry.
             inner.resize(FindRecord(inner, "PK\x01\x02", 0));
             WriteArchive(archive, {{"first.txt", "first"}, ArchiveEntry::Stored("outer.bin", inner),
                                    ArchiveEntry::Stored("inner.txt", data)});
             std::string bytes = ReadFile(archive);
             // In file order the local signatures are first.txt (0), outer.bin (1), the copy
             // inside outer.bin's data (2) and the real inner.txt (3). The copy has the right
             // name, size and checksum, so the overlap is the only thing wrong once the directory
             // points to it.
             const std::size_t quoted = FindRecord(bytes, "PK\x03\x04", 2);  // inside outer.bin's data
             PutU32(bytes, FindRecord(bytes, "PK\x01\x02", 2) + kCentralOffsetField, static_cast<std::uint32_t>(quoted));
             return bytes;
         },
         "entries share bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(archive, c.make());
        const fs::path folder = Dir() / "out";
        fs::remove_all(folder);
        const JobRecorder::Completion done = Unzip(archive, folder);
        EXPECT_FALSE(done.success);
        EXPECT_THAT(done.message, HasSubstr("is damaged (" + std::string(c.reason)));
        EXPECT_TRUE(fs::exists(archive));
        // fs::is_empty throws for a path that does not exist, so this also expects the target
        // folder itself to have been made.
        EXPECT_TRUE(fs::is_empty(folder)) << "nothing is written, not even the entry before";
    }
}

// A name that is both a file and a folder cannot be unpacked faithfully, and which entry won
// used to depend on the writer threads: the archive is refused as damaged before anything is
// written, the same way every time.
TEST_F(BigFileTransferArchiveTest, ANameThatIsBothAFileAndAFolderIsRefusedTheSameWayEveryRun) {
    struct Case {
        const char* what;
        std::vector<ArchiveEntry> entries;
    };
    const std::string big(1 << 20, 'b');  // long enough for the writers to overlap
    // Names clash after they are normalised: "./a" is the same as "a", and "d\a\b\c" becomes
    // d/a/b/c. There d/a would have to be a folder, although it is not the direct parent of the
    // last name but one level above it.
    const Case cases[] = {
        {"a file, then a file below it", {{"a", big}, {"a/b", "below"}}},
        {"a file below, then the file", {{"a/b", big}, {"a", "file"}}},
        {"a file, then a folder entry", {{"d/a", big}, ArchiveEntry::Folder("d/a/")}},
        {"a folder entry, then a file", {ArchiveEntry::Folder("a/"), {"./a", "file"}}},
        {"deep, with the other separator", {{"d/a", big}, {"d\\a\\b\\c", "deep"}}},
    };
    const fs::path archive = Dir() / "conflict.zip";
    const fs::path folder = Dir() / "out";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This entry takes no part in the conflict. The empty folder after each run shows that it
        // was not written either.
        std::vector<ArchiveEntry> entries = {{"first.txt", "first"}};
        entries.insert(entries.end(), c.entries.begin(), c.entries.end());
        WriteArchive(archive, entries);
        // Collects the distinct messages of all 20 runs, so a size of 1 means that every run
        // failed alike. A result that hangs on thread timing could easily look right in a single
        // run.
        std::set<std::string> messages;
        for (int run = 0; run < 20; ++run) {
            fs::remove_all(folder);
            const JobRecorder::Completion done = Unzip(archive, folder);
            EXPECT_FALSE(done.success);
            messages.insert(done.message);
            EXPECT_TRUE(fs::is_empty(folder)) << "run " << run;
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_THAT(*messages.begin(), HasSubstr("a name is both a file and a folder"));
        EXPECT_THAT(*messages.begin(), HasSubstr(archive.string()));
    }
}

// A file listed twice is written once, from its last entry: unpacking into an empty folder
// finds no file in the way, so the one-call variant does it all (no progress reports).
TEST_F(BigFileTransferArchiveTest, AFileListedTwiceIsWrittenOnceFromItsLastEntry) {
    const fs::path archive = Dir() / "twice.zip";
    WriteArchive(archive, {{"twice.txt", "first"}, {"sub/other.txt", "other"}, {"./twice.txt", "second"}});
    JobRecorder job;
    const JobRecorder::Completion done = Unzip(archive, Dir() / "out", job);
    EXPECT_TRUE(done.success) << done.message;
    EXPECT_EQ(ReadFile(Dir() / "out" / "twice.txt"), "second");
    EXPECT_EQ(ReadFile(Dir() / "out" / "sub" / "other.txt"), "other");
    // The missing reports are evidence that "first" was never written. Had it been, the later
    // entry would have met an existing file and the worker would have gone on entry by entry, with
    // reports.
    EXPECT_TRUE(job.ProgressReports().empty());
}
