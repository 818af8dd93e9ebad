// Where an item's files lie, whether it counts as downloaded, and its old-generation folder.
#include "support/TestDataDirectory.h"
#include "catalog/Character.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;
using VxNetwork::CategoryType;
using VxNetwork::CharacterData;

// A Character here is built straight from a record, a request id and a category type, without the
// manager. Its paths are derived from the record's id and type and lie under the data directory,
// so the tests compare strings and then create or remove files at those paths.
class CharacterFilesTest : public ::testing::Test {
protected:
    // The id goes into both addresses, so expected names can be read off it. By default the record
    // needs no package, which leaves the main file to decide whether the item counts as
    // downloaded.
    static std::shared_ptr<CharacterData> Record(const std::string& id, bool needDownloadContent = false) {
        auto record = std::make_shared<CharacterData>();
        record->_id = id;
        record->_colorImage = "http://example.com/thumbs/" + id + ".png?v=1";
        record->_file = "http://example.com/packages/" + id + ".zip";
        record->_needDownloadContent = needDownloadContent;
        return record;
    }
    // An output stream does not create folders, so the parents have to exist before the file is
    // opened.
    static void Touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    std::string Data(const std::string& relative) const { return (data.Path() / relative).string(); }

    TestDataDirectory data;
};

// The group folder is the id's part before the underscore: "ab_12" lies in "ab" and "Song_3" in
// "Song". AssetPath keeps the id's letter case, FilePath lowers it to "song/song_3.mp4", and
// OldFilePath raises the group to "AB" or "SONG" but keeps the id as it is.
TEST_F(CharacterFilesTest, TheFilesOfACallAndOfASong) {
    const Character call(Record("ab_12"), 99, CategoryType::CALL);
    EXPECT_EQ(call.AssetPath(), "Contents/Dalbo/ab/ab_12");
    EXPECT_EQ(call.FilePath(), Data("AssetBundle/Android/assets/resource_editor/contents/dalbo/ab/ab_12.quabe.movra3d"));
    EXPECT_EQ(call.DownloadFile(), Data("AssetBundle/Compress/ab_12.zip"));
    EXPECT_EQ(call.DownloadUrl(), "http://example.com/packages/ab_12.zip");
    EXPECT_EQ(call.ThumbFilePath(), Data("cache/thumbs/ab_12.png?v=1"));
    EXPECT_EQ(call.ThumbFileSubUrl(), "http://example.com/thumbs/ab_12.png?v=1");
    EXPECT_EQ(call.OldFilePath(), Data("dalbo/.dalboPhone/AB/ab_12/"));
    EXPECT_EQ(call.RequestId(), 99);

    const Character song(Record("Song_3"), 100, CategoryType::SONG);
    EXPECT_EQ(song.AssetPath(), "Contents/Songs/Song/Song_3");
    EXPECT_EQ(song.FilePath(), Data("AssetBundle/Android/assets/resource_editor/contents/songs/song/song_3.mp4"));
    EXPECT_EQ(song.OldFilePath(), Data("dalbo/.dalboPhone/SONG/Song_3/"));
}

TEST_F(CharacterFilesTest, AnItemWithoutRecordNeedsEverythingAndIsNotDownloaded) {
    const Character empty;
    EXPECT_EQ(empty.RequestId(), Character::kNoRequestId);
    // The number is checked beside the constant, so a changed constant is noticed; it is the
    // largest signed 32-bit value.
    EXPECT_EQ(empty.RequestId(), 2147483647);
    EXPECT_TRUE(empty.NeedDownloadContents());
    EXPECT_TRUE(empty.NeedDownloadThumbnail());
    EXPECT_FALSE(empty.IsAlreadyDownloaded());
    EXPECT_EQ(empty.DownloadUrl(), std::nullopt);
    EXPECT_EQ(empty.Id(), "");

    auto record = Record("ab_1");
    // An empty address reads the same as a missing record, so a caller has one case to test.
    record->_file.clear();
    EXPECT_EQ(Character(record, 1, CategoryType::CALL).DownloadUrl(), std::nullopt);
}

TEST_F(CharacterFilesTest, DownloadedMeansARecordNeedingNoPackageAndTheMainFilePresent) {
    struct Case {
        bool needDownloadContent;
        bool mainFile;
        bool downloaded;
    };
    for (const Case c : {Case{false, true, true}, Case{false, false, false}, Case{true, true, false}}) {
        const Character call(Record("ab_1", c.needDownloadContent), 1, CategoryType::CALL);
        // The cases share one data directory, so the file left by the first must be removed for
        // the second. Removing a file that is not there is no error.
        if (c.mainFile) Touch(call.FilePath());
        else fs::remove(call.FilePath());
        EXPECT_EQ(call.IsAlreadyDownloaded(), c.downloaded) << c.needDownloadContent << c.mainFile;
    }
}

TEST_F(CharacterFilesTest, RemoveContentsDeletesOnlyTheMainFile) {
    Character call(Record("ab_1"), 1, CategoryType::CALL);
    Touch(call.FilePath());
    // This file lies in the group folder beside the main file, so deleting the whole folder would
    // take it too.
    const fs::path other = fs::path(call.FilePath()).parent_path() / "ab_1.texture";
    Touch(other);
    engine::LogCapture log;
    call.RemoveContents();
    EXPECT_FALSE(fs::exists(call.FilePath()));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(log.Contains("delete file == " + call.FilePath()));
    EXPECT_FALSE(call.IsAlreadyDownloaded());
}

TEST_F(CharacterFilesTest, OldFilesCountOnlyWithAFileAtAnyDepthAndGoOnceDownloadedAnew) {
    // The record starts out needing its package, which keeps the item from counting as downloaded.
    // That matters because IsExistOldFile deletes the old folder of a downloaded item instead of
    // only looking.
    Character call(Record("ab_1", true), 1, CategoryType::CALL);
    const fs::path old = call.OldFilePath();
    EXPECT_FALSE(call.IsExistOldFile());  // no folder
    fs::create_directories(old / "empty/inner");
    EXPECT_FALSE(call.IsExistOldFile());  // folders only
    Touch(old / "empty/inner/voice.ogg");
    EXPECT_TRUE(call.IsExistOldFile());
    EXPECT_TRUE(fs::exists(old));  // only looked at

    // Both halves are needed before the old folder may go: a record that needs no package and the
    // main file on disk.
    call.SetNeedDownloadContents(false);
    Touch(call.FilePath());
    EXPECT_FALSE(call.IsExistOldFile());
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(data.Path() / "dalbo/.dalboPhone/AB"));  // the group folder stays
}

TEST_F(CharacterFilesTest, AnIdThatCannotNameFilesIsListedButNeverTouchesTheDisk) {
    // These files lie where an unchecked id would lead: from a group folder under .dalboPhone,
    // "../../victim" ends at dalbo/victim, and an empty id would leave .dalboPhone itself as the
    // old folder.
    Touch(data.Path() / "dalbo/.dalboPhone/keep.txt");
    Touch(data.Path() / "dalbo/victim/keep.txt");
    // The list covers an empty id, a bare parent, a parent as the group part, climbing paths, and
    // a drive prefix, which Windows would read as a path of its own.
    for (const char* id : {"", "..", ".._victim", "../../victim", "ab/../../victim", "C:victim"}) {
        // The capture has to exist before the item, because the constructor already logs the
        // refusal.
        engine::LogCapture log;
        Character call(Record(id), 1, CategoryType::CALL);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot name a file")) << id;
        EXPECT_EQ(call.FilePath(), "") << id;
        EXPECT_EQ(call.DownloadFile(), "") << id;
        EXPECT_EQ(call.OldFilePath(), "") << id;
        EXPECT_FALSE(call.IsAlreadyDownloaded()) << id;
        EXPECT_FALSE(call.IsExistOldFile()) << id;
        // With an empty path both removals must do nothing, rather than resolve it to some folder.
        call.RemvoeOldFile();
        call.RemoveContents();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "RemvoeOldFile: the content id")) << id;
        EXPECT_EQ(call.Id(), id);
    }
    EXPECT_TRUE(fs::exists(data.Path() / "dalbo/.dalboPhone/keep.txt"));
    EXPECT_TRUE(fs::exists(data.Path() / "dalbo/victim/keep.txt"));
}

}  // namespace
