// How a server category or content is taken into a kept record.
#include "support/TestDataDirectory.h"
#include "catalog/CategoryData.h"
#include "catalog/CharacterData.h"
#include "network/models/ContentsInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

using VxNetwork::CategoryData;
using VxNetwork::CategoryType;
using VxNetwork::CharacterData;

// The query is part of the cached file's name: CacheThumbnail writes "cache/thumbs/a.png?v=3", so
// this address and that path must change together.
constexpr const char* kImage = "http://example.com/thumbs/a.png?v=3";

// Tests build a server value with Server or Content, take it into a record through Copy (first
// sight) or Modify (seen before), then read the record's values and flags. CacheThumbnail supplies
// the file on which Modify's thumbnail flag depends.
class CatalogueRecordsTest : public ::testing::Test {
protected:
    void CacheThumbnail() {
        const std::filesystem::path file = data.Path() / "cache/thumbs/a.png?v=3";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "png";
    }
    static VxNetwork::Category Server(const std::string& type, const std::string& image = kImage) {
        return {"animals", "동물", type, "N", image, "http://example.com/down.png", {"ab_1", "ab_2"}};
    }
    static VxNetwork::Content Content(std::int64_t fileVersion, const std::string& image = kImage) {
        VxNetwork::Content content;
        content.id = "ab_1";
        content.name = "달보";
        // The record expected below has no place for a type, so this value must not show up
        // anywhere in it.
        content.type = "ignored";
        content.test = "Y";
        content.colorImage = image;
        content.grayImage = "http://example.com/gray.png";
        content.file = "http://example.com/ab_1.zip";
        content.fileVersion = fileVersion;
        return content;
    }

    TestDataDirectory data;
};

TEST_F(CatalogueRecordsTest, ACategorySeenFirstTakesEveryValueAndNeedsItsThumbnail) {
    CacheThumbnail();  // even a cached file is fetched again for a new record
    CategoryData record;
    record.Copy(Server("SONG"));
    EXPECT_EQ(record, (CategoryData{"animals", "동물", CategoryType::SONG, "N", kImage, "http://example.com/down.png",
                                    {"ab_1", "ab_2"}, true}));
    EXPECT_TRUE(record.Contains("ab_2"));
    // Contains matches whole ids and minds letter case, unlike CharacterData::IsEqual; "ab" is
    // only the start of a listed id.
    EXPECT_FALSE(record.Contains("AB_2"));
    EXPECT_FALSE(record.Contains("ab"));
}

TEST_F(CatalogueRecordsTest, AKeptCategoryNeedsItsThumbnailOnlyWhileTheCachedFileIsMissing) {
    CategoryData record;
    record.Copy(Server("CALL"));
    // Nothing changed on the server, yet the flag stays set, because Modify goes by the file on
    // disk and none is cached yet.
    record.Modify(Server("CALL"));
    EXPECT_TRUE(record._needDownload);
    CacheThumbnail();
    record.Modify(Server("CALL"));
    EXPECT_FALSE(record._needDownload);
    record.Modify(Server("CALL", ""));
    EXPECT_FALSE(record._needDownload);  // no image: nothing to fetch
    // The path after the host climbs out of the cache folder, so no file can count as its cached
    // thumbnail.
    record.Modify(Server("CALL", "http://example.com/../../save/appData"));
    EXPECT_TRUE(record._needDownload);  // never satisfied, and never fetched (see the manager)
}

TEST_F(CatalogueRecordsTest, TheServersTypeMustNameACategoryTypeExactly) {
    for (const char* type : {"CALL", "SONG"}) {
        CategoryData record;
        EXPECT_NO_THROW(record.Copy(Server(type))) << type;
    }
    for (const char* type : {"call", "Song", "VIDEO", ""}) {
        CategoryData record;
        record._name = "kept";
        EXPECT_THROW(record.Copy(Server(type)), std::invalid_argument) << type;
        // Server's name differs from "kept", so a type checked only after the name was taken would
        // fail the next check.
        EXPECT_THROW(record.Modify(Server(type)), std::invalid_argument) << type;
        EXPECT_EQ(record._name, "kept") << "a refused category leaves the record as it was";
    }
}

TEST_F(CatalogueRecordsTest, AContentSeenFirstNeedsThumbnailAndPackage) {
    CharacterData record;
    record.Copy(Content(4));
    EXPECT_EQ(record, (CharacterData{"ab_1", "달보", "Y", kImage, "http://example.com/gray.png",
                                     "http://example.com/ab_1.zip", 4, true, true}));
}

// Modify compares the new version with the one held before the call: 4 to 4 clears the package
// flag, 4 to 5 and 5 to 3 set it, and 3 to 3 clears it again.
TEST_F(CatalogueRecordsTest, AKeptContentNeedsItsPackageOnlyWhenTheVersionChanged) {
    CharacterData record;
    record.Copy(Content(4));
    record.Modify(Content(4));
    EXPECT_FALSE(record._needDownloadContent);
    // The two flags are independent: an unchanged version says nothing about the thumbnail, which
    // is still not cached.
    EXPECT_TRUE(record._needDownload);
    record.Modify(Content(5));
    EXPECT_TRUE(record._needDownloadContent);
    EXPECT_EQ(record._fileVersion, 5);
    record.Modify(Content(3));  // any change counts, downwards too
    EXPECT_TRUE(record._needDownloadContent);
    CacheThumbnail();
    record.Modify(Content(3));
    EXPECT_FALSE(record._needDownload);
    EXPECT_FALSE(record._needDownloadContent);
    record.Modify(Content(3, ""));
    EXPECT_FALSE(record._needDownload);
}

// Only letter case is forgiven; a dropped zero or a trailing space makes a different id.
TEST_F(CatalogueRecordsTest, IdsCompareIgnoringLetterCase) {
    CharacterData record;
    record._id = "Dalbo_01";
    EXPECT_TRUE(record.IsEqual("dalbo_01"));
    EXPECT_TRUE(record.IsEqual("DALBO_01"));
    EXPECT_FALSE(record.IsEqual("dalbo_1"));
    EXPECT_FALSE(record.IsEqual("dalbo_01 "));
}

}  // namespace
