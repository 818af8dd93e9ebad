// The catalogue: save files, the merge with the server, the rebuild with request ids, lookups
// and the routing of download answers.
#include "support/CatalogTestEnvironment.h"
#include "call/VideoPlayerManager.h"
#include "core/FileConstants.h"
#include "network/DownloadResponse.h"
#include "core/VxFunction.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using VxNetwork::CategoryData;
using VxNetwork::CategoryType;
using VxNetwork::CharacterData;
using VxNetwork::WebStatusCode;

// The tests drive the manager in the order a session does: merge records, rebuild the lists, then
// look items up. The helpers are static because the manager is reached through Manager() and holds
// all the state; the fixture keeps none of its own.
class CharacterManagerTest : public CatalogTestEnvironment {
protected:
    // Two call categories sharing "ab_2", a song category, and a content no category lists.
    void MergeSample() {
        // Merging only fills the record maps. Items and their request ids come with the rebuild,
        // so a test that needs items calls SetCategoryContents after this.
        Manager().SetContentsInfo({{ServerContent("ab_1"), ServerContent("ab_2"), ServerContent("ab_9")},
                                   {ServerCategory("animals", "CALL", {"ab_1", "ab_2"}),
                                    ServerCategory("friends", "CALL", {"ab_2"})}});
        Manager().SetSongsInfo({{ServerContent("song_1")}, {ServerCategory("songs", "SONG", {"song_1"})}});
    }
    // Walks the record map and not the built lists, so it shows record order and can be used
    // before a rebuild, or after a merge that threw.
    static std::vector<std::string> CategoryIds() {
        std::vector<std::string> ids;
        for (const auto& [id, record] : Manager().CategoryDatas()) ids.push_back(id);
        return ids;
    }
    // An absent optional and an empty list both give an empty vector here. A test that cares about
    // the difference must ask GetCategory itself.
    static std::vector<std::string> CategoryIds(CategoryType type) {
        std::vector<std::string> ids;
        if (auto categories = Manager().GetCategory(type))
            for (const Category* category : *categories) ids.push_back(category->Id());
        return ids;
    }
    // Copies the records by value, so a snapshot taken before a merge or a Release keeps its
    // contents while the manager's own records change or go away.
    static std::vector<CharacterData> CharacterRecords() {
        std::vector<CharacterData> records;
        for (const auto& [id, record] : Manager().CharacterDatas()) records.push_back(*record);
        return records;
    }
    static std::vector<CategoryData> CategoryRecords() {
        std::vector<CategoryData> records;
        for (const auto& [id, record] : Manager().CategoryDatas()) records.push_back(*record);
        return records;
    }
    // Only the id is set, which is enough to write a save file with a clash of ids.
    static CharacterData Record(const std::string& id) {
        CharacterData record;
        record._id = id;
        return record;
    }
    // The request id goes into both the request state and the result, so the answer is consistent
    // whichever of the two is read. The status is not part of it; tests pass that to
    // WebResponseHandler separately.
    static VxNetwork::H_CONTENTSDOWNLOAD DownloadAnswer(std::int32_t requestId) {
        VxNetwork::H_CONTENTSDOWNLOAD answer;
        answer.response = std::make_shared<VxNetwork::WebRequestState>();
        answer.response->seqId = VxNetwork::C2S::C_CONTENTS_DOWNLOAD;
        answer.response->id = requestId;
        answer.result.reqId = requestId;
        return answer;
    }
};

TEST_F(CharacterManagerTest, WithoutSaveFilesTheCatalogueIsEmpty) {
    engine::LogCapture log;
    Manager().LoadData();
    // With no category at all the optional is absent. Once some category exists, a type without
    // categories gives an empty list instead, as the next test checks with CategoryType::None.
    EXPECT_EQ(Manager().GetCategory(CategoryType::CALL), std::nullopt);
    EXPECT_EQ(Manager().GetCategory(CategoryType::SONG), std::nullopt);
    EXPECT_TRUE(log.Contains("LoadData category: false"));
    EXPECT_TRUE(log.Contains("LoadData character: false"));
    EXPECT_FALSE(fs::exists(DataPath("save/categoryData")));  // empty lists are not written
    EXPECT_FALSE(fs::exists(DataPath("save/characterData")));
    EXPECT_TRUE(Manager().GetAllThumbImage().empty());
}

TEST_F(CharacterManagerTest, TheRebuildListsCategoriesByTypeAndContentsInTheirOrderSkippingMissingIds) {
    // The contents arrive as ab_2, ab_1 while the category lists ab_1, missing_1, ab_2. The
    // expected ab_1, ab_2 therefore shows that the category's order counts and that an id without
    // a record leaves no gap.
    Manager().SetContentsInfo({{ServerContent("ab_2"), ServerContent("ab_1")},
                               {ServerCategory("animals", "CALL", {"ab_1", "missing_1", "ab_2"}),
                                ServerCategory("empty", "CALL", {"missing_2"})}});
    Manager().SetSongsInfo({{ServerContent("song_1")}, {ServerCategory("songs", "SONG", {"song_1"})}});
    Manager().SetCategoryContents();

    EXPECT_THAT(CategoryIds(CategoryType::CALL), ElementsAre("animals", "empty"));
    EXPECT_THAT(CategoryIds(CategoryType::SONG), ElementsAre("songs"));
    EXPECT_THAT(CategoryIds(CategoryType::None), ElementsAre());  // some categories exist: a list
    const auto calls = *Manager().GetCategory(CategoryType::CALL);
    EXPECT_THAT(Ids(Manager().GetCharacters(calls[0])), ElementsAre("ab_1", "ab_2"));
    EXPECT_THAT(Ids(Manager().GetCharacters(calls[1])), ElementsAre());
    EXPECT_EQ(Manager().GetCharacters(nullptr), nullptr);
    // A category that the manager did not build gets the same null as a null pointer, although the
    // object itself is valid.
    const Category elsewhere;
    EXPECT_EQ(Manager().GetCharacters(&elsewhere), nullptr);
    // Items take their category's type.
    EXPECT_EQ(Manager().GetCharactersById("songs")->front()->Type(), CategoryType::SONG);
    EXPECT_EQ(Manager().GetCharactersById("animals")->front()->Type(), CategoryType::CALL);
}

TEST_F(CharacterManagerTest, NewServerCategoriesAreAppendedAfterTheKeptOnesAndNothingIsRemoved) {
    // The saved order is kept_b, kept_a, and the answer below lists new_1, kept_a, new_2. The
    // different orders make it visible that a known category keeps its place, and that only
    // unknown ones go to the end, in the answer's order.
    VxFunction::SaveData(FileConstants::_categoryDataFile,
                         std::vector<CategoryData>{{"kept_b", "B", CategoryType::CALL, "", "", "", {"ab_1"}, false},
                                                   {"kept_a", "A", CategoryType::CALL, "", "", "", {}, false}});
    Manager().LoadData();
    // The saved kept_a has no contents and the answer gives it ab_1, so finding ab_1 under it
    // later proves that the record was updated in place.
    Manager().SetContentsInfo({{ServerContent("ab_1")},
                               {ServerCategory("new_1", "CALL", {}), ServerCategory("kept_a", "CALL", {"ab_1"}),
                                ServerCategory("new_2", "CALL", {})}});
    Manager().SetCategoryContents();
    EXPECT_THAT(CategoryIds(), ElementsAre("kept_b", "kept_a", "new_1", "new_2"));
    EXPECT_THAT(CategoryIds(CategoryType::CALL), ElementsAre("kept_b", "kept_a", "new_1", "new_2"));
    // kept_b is no longer served but stays, and still lists its content.
    EXPECT_THAT(Ids(Manager().GetCharactersById("kept_b")), ElementsAre("ab_1"));
    EXPECT_THAT(Ids(Manager().GetCharactersById("kept_a")), ElementsAre("ab_1"));
    // The saved name was "A"; the answer's name has replaced it.
    EXPECT_EQ(Manager().CategoryDatas().Find("kept_a")->get()->_name, "kept_a name");
}

TEST_F(CharacterManagerTest, MergingTheSameAnswerTwiceChangesOnlyTheThumbnailAndPackageFlags) {
    MergeSample();
    // Both snapshots are taken between the two merges, so they hold the records as new ones and
    // the loops below compare them with the records after the repeat.
    const std::vector<CategoryData> categories = CategoryRecords();
    const std::vector<CharacterData> characters = CharacterRecords();
    MergeSample();
    // The loops index the second state by the size of the first, so a difference in size must end
    // the test here.
    ASSERT_EQ(CategoryRecords().size(), categories.size());
    ASSERT_EQ(CharacterRecords().size(), characters.size());
    for (std::size_t i = 0; i < categories.size(); ++i) {
        CategoryData expected = categories[i];
        // The flag is copied from the actual record to take it out of the comparison; a difference
        // in another compared field still fails.
        expected._needDownload = CategoryRecords()[i]._needDownload;
        EXPECT_EQ(CategoryRecords()[i], expected);
    }
    for (std::size_t i = 0; i < characters.size(); ++i) {
        CharacterData expected = characters[i];
        expected._needDownload = CharacterRecords()[i]._needDownload;
        expected._needDownloadContent = CharacterRecords()[i]._needDownloadContent;
        EXPECT_EQ(CharacterRecords()[i], expected);
        EXPECT_TRUE(characters[i]._needDownloadContent);       // new
        EXPECT_FALSE(CharacterRecords()[i]._needDownloadContent);  // same version the second time
    }
}

TEST_F(CharacterManagerTest, ACategoryOfUnknownTypeFailsTheMerge) {
    // The merge takes categories one by one and does not roll back. "a" comes before the unknown
    // type "VIDEO" and is in the map when the exception leaves, so a caller that catches it is
    // left with a partly merged catalogue.
    EXPECT_THROW(Manager().SetContentsInfo({{}, {ServerCategory("a", "CALL", {}), ServerCategory("b", "VIDEO", {})}}),
                 std::invalid_argument);
    EXPECT_THAT(CategoryIds(), ElementsAre("a"));
}

TEST_F(CharacterManagerTest, EveryRebuildGivesEveryItemItsOwnNewRequestId) {
    MergeSample();
    Manager().SetCategoryContents();
    std::vector<Character*> items;
    for (const char* category : {"animals", "friends", "songs"})
        for (Character* item : *Manager().GetCharactersById(category)) items.push_back(item);
    // Two items in animals, one in friends and one in songs. ab_2 counts twice, and ab_9 has no
    // item because no category lists it.
    ASSERT_EQ(items.size(), 4u);
    std::set<std::int32_t> first;
    for (Character* item : items) {
        EXPECT_GE(item->RequestId(), 17);
        // The highest id is 1,073,741,839, which still fits a signed 32-bit integer.
        EXPECT_LE(item->RequestId(), 17 + 1'073'741'822);
        EXPECT_EQ(Manager().GetCharacter(item->RequestId()), item);
        first.insert(item->RequestId());
    }
    EXPECT_EQ(first.size(), items.size());
    // The content of two categories: two items, one record.
    Character* inAnimals = Manager().GetCharacter("animals", "ab_2");
    // The upper case id finds ab_2 all the same: this lookup ignores case.
    Character* inFriends = Manager().GetCharacter("friends", "AB_2");
    ASSERT_NE(inAnimals, nullptr);
    ASSERT_NE(inFriends, nullptr);
    EXPECT_NE(inAnimals, inFriends);
    // The pointers are compared, not the values: both items look at one record, so a change to it
    // shows in both categories.
    EXPECT_EQ(inAnimals->Data(), inFriends->Data());

    Manager().SetCategoryContents();
    // Only the numbers of the first round are used here. The pointers in items belong to the
    // replaced round and must not be followed after the second rebuild.
    for (const char* category : {"animals", "friends", "songs"})
        for (Character* item : *Manager().GetCharactersById(category)) EXPECT_FALSE(first.contains(item->RequestId()));
}

// The test has two halves that start from the same seed: first the bare generator is shown to
// repeat itself, then the rebuild runs on that sequence and must still end with distinct ids.
TEST_F(CharacterManagerTest, RequestIdsStayUniqueWhenTheGeneratorRepeatsItself) {
    // 100,000 draws from 2^30 values repeat themselves (about five times); with this seed the
    // first ones do, as checked here, so the rebuild must draw again.
    constexpr int kItems = 100'000;
    SaveManager::GeneratorId::SeedForTesting(5);
    std::set<std::int32_t> raw;
    SaveManager::GeneratorId generator;
    // An empty list of ids to avoid, so that each call returns the bare draw, repeats included.
    const std::vector<std::int32_t> none;
    for (int i = 0; i < kItems; ++i) raw.insert(generator.Next(none));
    // A set drops duplicates, so fewer entries than draws means that a value came twice. Without
    // this check a seed with no early repeat would let the test pass without trying the redraw.
    ASSERT_LT(raw.size(), static_cast<std::size_t>(kItems));

    VxNetwork::ContentsInfoResult answer;
    for (int i = 0; i < kItems; ++i) {
        answer.contents.push_back(ServerContent("c_" + std::to_string(i)));
        // Each hundredth content opens a category, giving 1,000 categories of 100 contents. The
        // first is opened at i = 0, so back() on the next line has an element from the start.
        if (i % 100 == 0) answer.category.push_back(ServerCategory("k" + std::to_string(i), "CALL", {}));
        answer.category.back().contents.push_back(answer.contents.back().id);
    }
    Manager().SetContentsInfo(answer);
    // Seeding again puts the generator back to the start of the sequence checked above; the draws
    // made there would otherwise have moved it on.
    SaveManager::GeneratorId::SeedForTesting(5);
    Manager().RebuildCategoryContents();
    std::set<std::int32_t> requestIds;
    const std::vector<Category*> categories = *Manager().GetCategory(CategoryType::CALL);
    for (const Category* category : categories)
        for (const Character* item : *Manager().GetCharacters(category)) {
            requestIds.insert(item->RequestId());
            // Looking the id up must lead back to the same item. If two items shared an id, one of
            // them would fail here.
            ASSERT_EQ(Manager().GetCharacter(item->RequestId()), item);
        }
    // The set holds as many ids as there are items only if no two are equal.
    EXPECT_EQ(requestIds.size(), static_cast<std::size_t>(kItems));
}

TEST_F(CharacterManagerTest, ADownloadAnswerWithARequestIdOfAnEarlierRebuildIsDropped) {
    MergeSample();
    Manager().SetCategoryContents();
    // The number is read out before the second rebuild, because that rebuild replaces the item it
    // belongs to.
    const std::int32_t old = Manager().GetCharacter("animals", "ab_1")->RequestId();
    Manager().SetCategoryContents();
    Character* item = Manager().GetCharacter("animals", "ab_1");
    std::vector<bool> reports;
    item->StartDownloading([&](Character*, float, float, bool success) { reports.push_back(success); });

    engine::LogCapture log;
    VxNetwork::H_CONTENTSDOWNLOAD stale = DownloadAnswer(old);
    Manager().WebResponseHandler(WebStatusCode::CANCELED, stale);
    EXPECT_TRUE(log.Contains("GetCharacter requestId: " + std::to_string(old) + " is null."));
    // Progress is routed by request id as well, so the stale request's 0.5 must not reach the new
    // item either.
    Manager().WebResponseProgress(stale.response, {0.5f, 10, 20});
    EXPECT_TRUE(item->IsDownloading());
    Step();
    // The single report comes from the item's own step while it waits, not from the stale answer,
    // which would also have ended the download.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(item->IsDownloading());  // still waiting for its own answer

    // Its own answer ends it; a failed one reports the failure and the last report.
    VxNetwork::H_CONTENTSDOWNLOAD own = DownloadAnswer(item->RequestId());
    Manager().WebResponseHandler(WebStatusCode::ERROR, own);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "web response handler is failed:C_CONTENTS_DOWNLOAD"));
    EXPECT_FALSE(item->IsDownloading());
    Step();
    // The failure brings one last report in the first step. The second step shows that nothing
    // follows: two reports in all, one from waiting and one from the failure.
    Step();
    EXPECT_THAT(reports, ElementsAre(false, false));
    // A failed download leaves the package marked as needed, so it can be started again.
    EXPECT_TRUE(item->NeedDownloadContents());
}

TEST_F(CharacterManagerTest, ProgressGoesToTheItemOfTheRequestClampedAndOtherSequencesAreIgnored) {
    MergeSample();
    Manager().SetCategoryContents();
    Character* item = Manager().GetCharacter("animals", "ab_1");
    Character* other = Manager().GetCharacter("animals", "ab_2");
    std::vector<float> progress, otherProgress;
    item->StartDownloading([&](Character*, float value, float unzip, bool) {
        progress.push_back(value);
        EXPECT_EQ(unzip, 0.0f);
    });
    // A second item downloads at the same time, so that progress sent to the wrong item would show
    // up in its list.
    other->StartDownloading([&](Character*, float value, float, bool) { otherProgress.push_back(value); });

    auto request = std::make_shared<VxNetwork::WebRequestState>();
    request->seqId = VxNetwork::C2S::C_CONTENTS_DOWNLOAD;
    request->id = item->RequestId();
    Manager().WebResponseProgress(request, {0.25f, 1, 4});
    Step();
    // A value above 1 is capped, so the item reports 1.0 in the next step.
    Manager().WebResponseProgress(request, {1.5f, 1, 4});
    Step();
    // The same request object is reused with only the sequence changed. The id still matches the
    // item, so the sequence alone decides that the 0.1 is ignored; the third report repeats 1.0.
    request->seqId = VxNetwork::C2S::C_CONTENTS_RECOVERY_DOWNLOAD;
    Manager().WebResponseProgress(request, {0.1f, 1, 4});
    Step();
    EXPECT_THAT(progress, ElementsAre(0.25f, 1.0f, 1.0f));
    // Each step reports once for each waiting item, even without news, hence three zeros for three
    // steps.
    EXPECT_THAT(otherProgress, ElementsAre(0.0f, 0.0f, 0.0f));

    // Another sequence's answer with the same id is not this item's.
    VxNetwork::H_CONTENTSDOWNLOAD recovery = DownloadAnswer(item->RequestId());
    recovery.response->seqId = VxNetwork::C2S::C_CONTENTS_RECOVERY_DOWNLOAD;
    // With the item's own sequence this error status would end the download, as the previous test
    // shows, so the item still downloading proves that the answer was not taken for its own.
    Manager().WebResponseHandler(WebStatusCode::ERROR, recovery);
    EXPECT_TRUE(item->IsDownloading());
}

TEST_F(CharacterManagerTest, LookupsIgnoreCaseWhereTheyShouldAndLogWhatTheyMiss) {
    MergeSample();
    Manager().SetCategoryContents();
    engine::LogCapture log;
    EXPECT_THAT(Ids(Manager().GetCharactersById("ANIMALS")), ElementsAre("ab_1", "ab_2"));
    EXPECT_THAT(Ids(Manager().GetCharactersByName("Friends NAME")), ElementsAre("ab_2"));
    EXPECT_EQ(Manager().GetCharactersByName("nobody"), nullptr);
    // The name lookup that missed has logged nothing, unlike the lookups by id below. This must be
    // checked before the first of those adds a line.
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(Manager().GetCharactersById("nobody"), nullptr);
    EXPECT_TRUE(log.Contains("GetCharactersById categoryId: nobody is null."));
    EXPECT_EQ(Manager().GetCharacter("nobody", "ab_1"), nullptr);
    EXPECT_TRUE(log.Contains("GetCharacter categoryId: nobody, contentsId: ab_1 is null."));
    EXPECT_EQ(Manager().GetCharacter("animals", "ab_9"), nullptr);  // a record no category lists
    // Request ids start at 17, so 5 can never belong to an item.
    EXPECT_EQ(Manager().GetCharacter(5), nullptr);
    EXPECT_TRUE(log.Contains("GetCharacter requestId: 5 is null."));

    CategoryType type = CategoryType::None;
    // ab_2 is in both animals and friends. The result is the whole list of animals, the first
    // category that holds it, and the type of that category goes out through the second argument.
    EXPECT_THAT(Ids(Manager().GetCharactersByCharacterId("ab_2", type)), ElementsAre("ab_1", "ab_2"));
    EXPECT_EQ(type, CategoryType::CALL);
    EXPECT_THAT(Ids(Manager().GetCharactersByCharacterId("song_1", type)), ElementsAre("song_1"));
    EXPECT_EQ(type, CategoryType::SONG);
    // Set to a value that no category in the sample has, so the check after the miss can tell that
    // the argument was left alone.
    type = CategoryType::MAX_;
    EXPECT_EQ(Manager().GetCharactersByCharacterId("SONG_1", type), nullptr);  // exact text
    EXPECT_EQ(type, CategoryType::MAX_);
}

TEST_F(CharacterManagerTest, StartingTheDownloadOfAMissingItemReportsFailureAtOnce) {
    MergeSample();
    Manager().SetCategoryContents();
    engine::LogCapture log;
    std::vector<std::tuple<Character*, float, float, bool>> reports;
    // No step runs before the reports are checked, so the callback must be called inside this
    // call. It gets a null item, which means that callbacks have to allow for one.
    Manager().StartDownloading(
        [&](Character* item, float progress, float unzip, bool success) {
            reports.emplace_back(item, progress, unzip, success);
        },
        "animals", "nobody_1");
    EXPECT_THAT(reports, ElementsAre(std::make_tuple(nullptr, 0.0f, 0.0f, false)));
    EXPECT_TRUE(log.Contains("category: animals, character: nobody_1 is null."));
    // Cancelling logs the same text as starting, so the earlier line has to go before the next
    // check can mean something.
    log.Clear();
    Manager().CancelDownloading("animals", "nobody_1");
    EXPECT_TRUE(log.Contains("category: animals, character: nobody_1 is null."));

    // The form that takes a list works without a callback and logs how many items it was given:
    // two for animals.
    Manager().StartDownloading(nullptr, *Manager().GetCharactersById("animals"));
    EXPECT_TRUE(log.Contains("characters == 2"));
}

TEST_F(CharacterManagerTest, ThumbnailsStillToFetchInCatalogueOrderWithoutUnusableAddresses) {
    const std::string cached = "http://example.com/thumbs/cached.png?v=2";
    // The query is part of the cached file's name, so a picture with a new version in its address
    // counts as a different file.
    WriteFile(DataPath("cache/thumbs/cached.png?v=2"));
    WriteFile(DataPath("cache/thumbs/cached.png"));  // another version's file does not count
    VxNetwork::ContentsInfoResult answer{
        {ServerContent("ab_1", 1, "http://example.com/thumbs/ab_1.png"), ServerContent("ab_2", 1, cached),
         ServerContent("ab_3", 1, ""), ServerContent("ab_4", 1, "http://example.com/../../save/characterData")},
        {ServerCategory("animals", "CALL", {"ab_1", "ab_2", "ab_3", "ab_4"}, "http://example.com/thumbs/animals.png"),
         ServerCategory("friends", "CALL", {"ab_1"}, cached)}};
    // The grey picture is kept with the record but nothing shows it, so it is not fetched.
    answer.contents[0].grayImage = "http://example.com/thumbs/ab_1_gray.png";
    Manager().SetContentsInfo(answer);
    Manager().SetCategoryContents();
    engine::LogCapture log;
    // New records need theirs whatever is cached.
    EXPECT_THAT(Manager().GetAllThumbImage(),
                ElementsAre("http://example.com/thumbs/animals.png", "http://example.com/thumbs/ab_1.png", cached,
                            cached, "http://example.com/thumbs/ab_1.png"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"http://example.com/../../save/characterData\" does not name"));

    Manager().SetContentsInfo(answer);  // kept records: only what is not cached
    Manager().SetCategoryContents();
    // The cached picture has dropped out twice, for ab_2 and for friends, which share its address.
    // ab_1 is still listed once for each category that holds it.
    EXPECT_THAT(Manager().GetAllThumbImage(),
                ElementsAre("http://example.com/thumbs/animals.png", "http://example.com/thumbs/ab_1.png",
                            "http://example.com/thumbs/ab_1.png"));

    // Each merge looks at the cache as it is then.
    WriteFile(DataPath("cache/thumbs/ab_1.png"));
    Manager().SetContentsInfo(answer);
    Manager().SetCategoryContents();
    EXPECT_THAT(Manager().GetAllThumbImage(), ElementsAre("http://example.com/thumbs/animals.png"));
}

TEST_F(CharacterManagerTest, OldGenerationItemsAreThoseWithOldFilesAndAPackageAddress) {
    Manager().SetContentsInfo({{ServerContent("ab_1"), ServerContent("ab_2"), ServerContent("ab_3"),
                                ServerContent("ab_4")},
                               {ServerCategory("animals", "CALL", {"ab_1", "ab_2", "ab_3", "ab_4"})}});
    Manager().SetCategoryContents();
    // A reference into the manager's own list. It stays usable because no rebuild happens during
    // the test.
    const std::vector<Character*>& items = *Manager().GetCharactersById("animals");
    WriteFile(items[0]->OldFilePath() + "a.bin");  // old files: recovered
    WriteFile(items[1]->OldFilePath() + "b.bin");  // downloaded anew: its old folder goes
    // For this item the package counts as present: the flag is cleared here and the file is
    // written on the next line.
    items[1]->SetNeedDownloadContents(false);
    WriteFile(items[1]->FilePath());
    // An old folder without a file in it gives nothing to recover, so the item is not listed.
    fs::create_directories(items[2]->OldFilePath());  // no file in it
    WriteFile(items[3]->OldFilePath() + "d.bin");
    // Items hand out their record as const, so the cast is the way to empty the package address in
    // place after the rebuild.
    const_cast<CharacterData*>(items[3]->Data())->_file.clear();  // nowhere to fetch it from
    // Besides collecting items this call deletes files: it removes the old folder of an item whose
    // new package is present. The fourth item's old files stay on disk although it is not listed.
    EXPECT_EQ(Manager().GetAllOldFilePath(), std::vector<Character*>{items[0]});
    EXPECT_FALSE(fs::exists(items[1]->OldFilePath()));
    EXPECT_TRUE(fs::exists(items[3]->OldFilePath()));
}

TEST_F(CharacterManagerTest, TheRebuildSavesTheRecordsInMapOrderAndLoadDataReadsThemBack) {
    VxFunction::SaveData(FileConstants::_categoryDataFile,
                         std::vector<CategoryData>{{"kept", "K", CategoryType::CALL, "", "", "", {"ab_2"}, false}});
    Manager().LoadData();
    MergeSample();
    Manager().SetCategoryContents();
    // Taken after the rebuild, which is the step that writes the files, so snapshot and files
    // should hold the same state.
    const std::vector<CategoryData> categories = CategoryRecords();
    const std::vector<CharacterData> characters = CharacterRecords();

    // Release empties the catalogue in memory, so what is found after LoadData can only come from
    // the files.
    Manager().Release();
    EXPECT_EQ(Manager().GetCategory(CategoryType::CALL), std::nullopt);
    engine::LogCapture log;
    Manager().LoadData();
    EXPECT_TRUE(log.Contains("LoadData category: true"));
    EXPECT_TRUE(log.Contains("LoadData character: true"));
    EXPECT_EQ(CategoryRecords(), categories);
    EXPECT_EQ(CharacterRecords(), characters);
    // No rebuild is called after loading: LoadData builds the lists and items itself. The category
    // saved first stays ahead of the merged ones across the round trip.
    EXPECT_THAT(CategoryIds(CategoryType::CALL), ElementsAre("kept", "animals", "friends"));
    EXPECT_THAT(Ids(Manager().GetCharactersById("kept")), ElementsAre("ab_2"));
    bool loaded = false;
    // Reads the file directly, past the manager, to check that the written order is the map's
    // order.
    EXPECT_EQ(VxFunction::LoadData<std::vector<CharacterData>>(FileConstants::_characterDataFile, loaded), characters);
}

TEST_F(CharacterManagerTest, TwoRecordsWithOneIdInASaveFileFailLoadData) {
    // The two equal ids are not neighbours, so comparing each record only with the one before it
    // would not find the clash.
    VxFunction::SaveData(FileConstants::_characterDataFile,
                         std::vector<CharacterData>{Record("ab_1"), Record("ab_2"), Record("ab_1")});
    // Fills the catalogue first, so that the empty maps checked below show that the failed load
    // cleared them.
    MergeSample();
    try {
        Manager().LoadData();
        FAIL() << "LoadData took a file with two records of one id";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("\"save/characterData\" holds two records with the id \"ab_1\""));
    }
    EXPECT_TRUE(Manager().CategoryDatas().Empty());
    EXPECT_TRUE(Manager().CharacterDatas().Empty());

    // The character file is valid this time, so the exception has to come from the two equal
    // categories.
    VxFunction::SaveData(FileConstants::_characterDataFile, std::vector<CharacterData>{Record("ab_1")});
    CategoryData category;
    category._id = "a";
    VxFunction::SaveData(FileConstants::_categoryDataFile, std::vector<CategoryData>{category, category});
    EXPECT_THROW(Manager().LoadData(), std::runtime_error);
}

TEST_F(CharacterManagerTest, LoadingASongCountsAsSuccessAndACallThatCannotLoadAsFailure) {
    MergeSample();
    Manager().SetCategoryContents();
    std::vector<std::tuple<Character*, bool, std::string>> results;
    const auto record = [&](Character* item, bool success, const std::string& id) {
        results.emplace_back(item, success, id);
    };
    Character* song = Manager().GetCharacter("songs", "song_1");
    engine::LogCapture log;
    // The song's result is there when the call returns, without a step in between.
    EXPECT_TRUE(Manager().StartLoading(record, *song));
    EXPECT_THAT(results, ElementsAre(std::make_tuple(song, true, std::string("song_1"))));
    EXPECT_TRUE(log.Contains("StartLoading success: true"));
    EXPECT_FALSE(song->IsLoading());

    Character* call = Manager().GetCharacter("animals", "ab_1");  // its bundle is not on the device
    // The return value is true here too, although the load fails later: it says that loading has
    // started, and the result comes only through the callback.
    EXPECT_TRUE(Manager().StartLoading(record, *call));
    EXPECT_TRUE(call->IsLoading());
    // The failure arrives some steps later. The limit of 30 makes a load that never answers fail
    // the check below instead of hanging the test.
    for (int i = 0; i < 30 && results.size() < 2; ++i) Step();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], std::make_tuple(call, false, std::string("ab_1")));
    EXPECT_TRUE(log.Contains("StartLoading success: false"));
    EXPECT_EQ(call->CharacterObject(), nullptr);
}

TEST_F(CharacterManagerTest, ALoadedSongHearsTheVideoPlayerUntilItsItemIsGone) {
    MergeSample();
    Manager().SetCategoryContents();
    Character* song = Manager().GetCharacter("songs", "song_1");
    ASSERT_TRUE(Manager().StartLoading(nullptr, *song));
    VideoPlayerManager& player = VideoPlayerManager::Instance();
    // Registering returns false for an observer that is already there, so this probes the list
    // without changing it.
    EXPECT_FALSE(player.RegisterObserver(song));  // registered by the load
    engine::LogCapture log;
    player.StopVideo();
    EXPECT_TRUE(log.Contains("VideoPlayerStop.!!"));

    // The rebuild's new items take the old ones' places; none of them loaded.
    Manager().SetCategoryContents();
    log.Clear();
    player.StopVideo();
    EXPECT_FALSE(log.Contains("VideoPlayerStop.!!"));
}

}  // namespace
