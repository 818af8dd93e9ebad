// The zip reader's own view of where entries lie, on archives as libzip writes them: a small
// one and one of more entries than the classic directory counts (its zip64 end record), read
// from a file and from memory.
#include "assets/AssetTestFiles.h"

#include "engine/core/ZipArchive.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine::test {
namespace {

TEST(ZipArchiveTest, TheEntriesOfArchivesToolsWriteLieApartReadFromAFileOrFromMemory) {
    TempDirectory directory;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        bool zip64;
    };
    std::vector<std::pair<std::string, std::string>> many;
    for (int i = 0; i < 70000; ++i) many.emplace_back("e/" + std::to_string(i), i % 1000 == 0 ? "data" : "");
    const Case cases[] = {
        {"small", {{"a.txt", "a"}, {"empty", ""}, {"b/c.txt", std::string(100000, 'c')}}, false},
        {"zip64 end record", many, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = directory.Path() / "archive.zip";
        WriteZip(file, c.entries);
        const Bytes bytes = ReadBytes(file);
        const std::string zip64Record = "PK\x06\x06";
        EXPECT_EQ(std::search(bytes.begin(), bytes.end(), zip64Record.begin(), zip64Record.end()) != bytes.end(), c.zip64);
        ZipOpenError error;
        const std::shared_ptr<ZipArchive> fromFile = ZipArchive::OpenFile(file, error);
        const std::shared_ptr<ZipArchive> fromMemory = ZipArchive::OpenMemory(bytes, error);
        for (const std::shared_ptr<ZipArchive>& archive : {fromFile, fromMemory}) {
            ASSERT_TRUE(archive) << error.reason;
            EXPECT_EQ(archive->EntryCount(), c.entries.size());
            std::string entry;
            std::string reason;
            EXPECT_TRUE(archive->EntriesLieApart(entry, reason)) << reason;
            ZipEntryInfo info;
            ASSERT_TRUE(archive->Stat(archive->EntryCount() - 1, info, reason)) << reason;
            EXPECT_EQ(info.name, c.entries.back().first);
            EXPECT_EQ(info.size, c.entries.back().second.size());
        }
    }
}

}  // namespace
}  // namespace engine::test
