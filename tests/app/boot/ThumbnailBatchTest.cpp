/*
 * Checks that thumbnail downloads never spoil the pictures already cached, and that escapes in
 * agreement text become characters. Begin turns addresses into requests, each with its own id and
 * a temporary file next to the cached one. Finish takes the id and the outcome, replaces the
 * cached picture if a picture arrived, and removes the temporary file either way.
 */
#include "support/AppTestEnvironment.h"
#include "boot/AgreementText.h"
#include "boot/ThumbnailBatch.h"
#include "catalog/CatalogPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using ::testing::SizeIs;

class ThumbnailBatchTest : public AppTestEnvironment {
protected:
    // Binary, so the bytes compare exactly; a file that cannot be opened reads as empty.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // The PNG signature and some filler, which is enough for Finish to accept it as a picture.
    static inline const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "new picture";
};

TEST_F(ThumbnailBatchTest, EachAddressOnceUnderItsOwnIdIntoATemporaryFile) {
    ThumbnailBatch batch;
    const auto requests = batch.Begin({"http://s/thumbs/a.png", "http://s/thumbs/b.png", "http://s/thumbs/a.png",
                                       "http://s/../escape.png", "not an address"});
    // Five addresses leave two requests: the repeat, the path that climbs out of its folder and
    // the text that is no address are dropped.
    ASSERT_THAT(requests, SizeIs(2));
    EXPECT_EQ(requests[0].url, "http://s/thumbs/a.png");
    EXPECT_EQ(requests[1].url, "http://s/thumbs/b.png");
    EXPECT_NE(requests[0].requestId, requests[1].requestId);
    EXPECT_GT(requests[0].requestId, ThumbnailBatch::kRequestIdBase - 1);
    EXPECT_EQ(requests[0].downloadPath, *CatalogPaths::ThumbnailCachePath("http://s/thumbs/a.png") + ".download");
}

TEST_F(ThumbnailBatchTest, TheCachedPictureIsReplacedOnlyByAWholeNewPicture) {
    struct Case {
        const char* name;
        bool success;
        std::string arrived;
        std::string cachedAfter;
    };
    // Success alone is not enough: the third download succeeds but brings a web page, so the old
    // picture stays.
    const Case cases[] = {
        {"a picture arrived", true, kPng, kPng},
        {"the download failed half-way", false, kPng.substr(0, 5), "old picture"},
        {"a page instead of a picture", true, "<html>sign in</html>", "old picture"},
    };
    for (const Case& c : cases) {
        ThumbnailBatch batch;
        const auto requests = batch.Begin({"http://s/thumbs/a.png"});
        ASSERT_THAT(requests, SizeIs(1));
        const std::string cache = *CatalogPaths::ThumbnailCachePath("http://s/thumbs/a.png");
        Write(cache, "old picture");
        Write(requests[0].downloadPath, c.arrived);

        // True means the id belonged to this batch, even when the download failed; the second
        // Finish below returns false because the id is used up.
        EXPECT_TRUE(batch.Finish(requests[0].requestId, c.success)) << c.name;
        EXPECT_EQ(Read(cache), c.cachedAfter) << c.name;
        EXPECT_FALSE(std::filesystem::exists(requests[0].downloadPath)) << c.name;
        EXPECT_FALSE(batch.Finish(requests[0].requestId, c.success)) << c.name << ": answered once";
    }
}

TEST(AgreementText, EscapedBreaksAndTabsBecomeTheCharacters) {
    // Only the escapes for breaks and tabs change; the doubled backslash and the one at the end
    // stay as they are.
    EXPECT_EQ(UnescapeAgreementText(R"(제1조\r\n목적\t본문\\x끝\)"), "제1조\r\n목적\t본문\\\\x끝\\");
}

}  // namespace
