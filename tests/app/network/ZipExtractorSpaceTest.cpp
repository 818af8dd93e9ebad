// The extractor's check of an archive's declared content against the free space of the target
// folder's file system, with the free space claimed by the test.
#include "support/BigFileTransferArchives.h"

#include "network/ZipExtractor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

struct Continue : ZipExtractor::Listener {
    bool FileWritten() override { return true; }
};

class ZipExtractorSpaceTest : public ::testing::Test {
protected:
    // Unpacks `archive` into a fresh folder with `available` bytes free in blocks of 4 KiB.
    ZipResult Extract(const fs::path& archive, std::uint64_t available) {
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        ZipExtractor::Options options;
        options.freeSpace = [available](const fs::path&, std::error_code&) {
            return ZipExtractor::FreeSpace{available, 4096};
        };
        Continue listener;
        return ZipExtractor::Extract(archive, Folder(), options, listener);
    }
    fs::path Folder() const { return directory_.Path() / "out"; }
    fs::path Archive() const { return directory_.Path() / "package.zip"; }

private:
    TestDataDirectory directory_;
};

TEST_F(ZipExtractorSpaceTest, TheDeclaredContentMustFitWithTheMarginLeftFree) {
    // Whole blocks for each file and one more block per entry: (4096 + 12288) + (4096 + 4096)
    // + 4096 + (4096 + 0) = 32 KiB.
    WriteArchive(Archive(), {{"a.bin", std::string(10000, 'a')},
                             {"b.txt", "b"},
                             ArchiveEntry::Folder("folder/"),
                             {"empty.txt", ""}});
    constexpr std::uint64_t kNeeded = 32 << 10;

    const ZipResult fits = Extract(Archive(), ZipExtractor::kKeptFreeBytes + kNeeded);
    EXPECT_EQ(fits.outcome, ZipOutcome::Done) << fits.message;
    EXPECT_EQ(ReadFile(Folder() / "a.bin"), std::string(10000, 'a'));

    const ZipResult refused = Extract(Archive(), ZipExtractor::kKeptFreeBytes + kNeeded - 1);
    EXPECT_EQ(refused.outcome, ZipOutcome::NoSpace);
    EXPECT_THAT(refused.message, HasSubstr("Not enough free space to unpack " + Archive().string()));
    EXPECT_THAT(refused.message, HasSubstr("its files need 32 KiB"));
    EXPECT_THAT(refused.message, HasSubstr("64.0 MiB are free, of which 64.0 MiB stay free"));
    EXPECT_THAT(refused.message, HasSubstr("Free up 1 KiB and try again"));
    EXPECT_TRUE(fs::is_empty(Folder()));
}

// A deflate bomb that declares its size honestly is refused by the sum alone, before a byte is
// inflated; an unreadable free space is an error, not a guess.
TEST_F(ZipExtractorSpaceTest, ALargeDeclaredSizeIsRefusedBeforeWritingAndAnUnknownFreeSpaceFails) {
    WriteArchive(Archive(), {{"first.txt", "first"}, {"zeros.bin", std::string(std::size_t{32} << 20, '\0')}});
    ASSERT_LT(fs::file_size(Archive()), 256u << 10);
    const ZipResult refused = Extract(Archive(), ZipExtractor::kKeptFreeBytes + (std::uint64_t{16} << 20));
    EXPECT_EQ(refused.outcome, ZipOutcome::NoSpace);
    EXPECT_THAT(refused.message, HasSubstr("its files need 32.0 MiB"));
    EXPECT_TRUE(fs::is_empty(Folder()));

    ZipExtractor::Options options;
    options.freeSpace = [](const fs::path&, std::error_code& error) {
        error = std::make_error_code(std::errc::io_error);
        return ZipExtractor::FreeSpace{};
    };
    Continue listener;
    const ZipResult unknown = ZipExtractor::Extract(Archive(), Folder(), options, listener);
    EXPECT_EQ(unknown.outcome, ZipOutcome::FileError);
    EXPECT_THAT(unknown.message, HasSubstr("Cannot read the free space of " + Folder().string()));
    EXPECT_TRUE(fs::is_empty(Folder()));
}

}  // namespace
