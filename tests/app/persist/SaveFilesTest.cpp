/*
 * Checks that the save files survive a save and a load, and how loading reacts to a file that is
 * missing, damaged, of another type or written by another program. The functions at the top build
 * sample roots with awkward values, which most tests pass through SaveFiles::SaveData and LoadData
 * inside a fresh folder. The graph tests go around SaveData: they build engine::nrbf values by
 * hand, encode them and write the bytes, so that LoadData meets nulls and class layouts of their
 * choosing. Bad content is answered with an empty result and a false flag, while a failing file
 * system throws.
 */
#include "SaveDataFixture.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/nrbf/Encoder.h"
#include "persist/SaveFileSchema.h"
#include "persist/SaveFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using VxLocalNotification::DayOfWeek;
using VxLocalNotification::NotificationData;
using VxLocalNotification::NotificationTable;
using VxLocalNotification::NotificationTime;
using VxNetwork::CategoryData;
using VxNetwork::CategoryType;
using VxNetwork::CharacterData;
using VxNetwork::VersionInfoResult;

// 2^53 + 1 is the smallest positive whole number that a double cannot hold. A 64-bit field that
// passed through a double on its way would come back as 2^53 and fail the comparison.
constexpr std::int64_t kAbove2To53 = (std::int64_t{1} << 53) + 1;

// Mixes ordinary text with edge values: the second event has a negative id, empty strings and
// INT64_MIN, and the resource carries INT64_MAX, so both ends of the 64-bit range are written. The
// Korean text checks that multi-byte characters come back unchanged.
VersionInfoResult FullVersion() {
    VersionInfoResult info;
    info.lastVer = "2.10.3";
    info.url = "market://details?id=kr.example.dalbo";
    info.description = "업데이트 안내";
    info.force = "Y";
    info.notice = VxNetwork::Notice{"공지", "달보가 새 친구를 데려왔어요"};
    info.events.push_back({7, "이벤트", "category", "call_animals", kAbove2To53, "http://example.com/e7.png"});
    info.events.push_back({-1, "", "", "", INT64_MIN, ""});
    info.terms = "http://example.com/terms";
    info.privacy = "";
    info.bbs = "http://example.com/bbs";
    info.faq = "http://example.com/faq";
    info.resource = VxNetwork::Resource{"http://example.com/res.zip", "17", INT64_MAX};
    info.dcode = "D-0042";
    return info;
}

// The middle entry holds empty strings and a zero, and it must come back as an entry instead of
// being dropped. The two flags differ in the first two entries, so a mix-up of their order would
// show.
std::vector<CharacterData> Characters() {
    return {
        {"dalbo_01", "달보와 공룡", "N", "http://example.com/c1.png", "http://example.com/g1.png",
         "http://example.com/dalbo_01.zip", kAbove2To53, true, false},
        {"", "", "", "", "", "", 0, false, true},
        {"song_07", "반짝반짝 작은 별", "Y", "", "", "http://example.com/song_07.zip", -kAbove2To53, true, true},
    };
}

// The content ids cover two names, no name and one empty name, because an empty list and a list
// holding an empty string must stay different after a load.
std::vector<CategoryData> Categories() {
    return {
        {"animals", "동물 친구들", CategoryType::CALL, "N", "http://example.com/a.png", "", {"dalbo_01", "dalbo_02"}, true},
        {"songs", "노래", CategoryType::SONG, "", "", "http://example.com/d.png", {}, false},
        {"", "", CategoryType::None, "", "", "", {""}, false},
    };
}

// The table is keyed by each reservation's own id, so key and _id have to agree. The second
// reservation sets nothing but the id 0, which shows that zero is a usable key and that default
// values survive.
NotificationTable Reservations() {
    NotificationData morning;
    morning._id = 1073741822;
    morning._contentsId = "dalbo_01";
    morning._title = "달보와 공룡";
    morning._message = "달보에게 전화가 왔어요!";
    morning._ticker = "달보와 공룡";
    morning._dayIds = {11, 12, 13};
    morning._days = {DayOfWeek::Monday, DayOfWeek::Wednesday, DayOfWeek::Saturday};
    morning._time = NotificationTime(true, 7, 30);
    morning._createTime = 1718000000123;
    morning._isEnable = true;
    NotificationData bare;
    bare._id = 0;
    NotificationTable table;
    table.emplace(morning._id, morning);
    table.emplace(bare._id, bare);
    return table;
}

class SaveFilesTest : public SaveDataFixture {
protected:
    // The flag starts as false, so the load itself has to set it. ASSERT_TRUE guards the
    // dereference below and leaves only this helper when it fails, so the calling test goes on
    // with its next root.
    template <class T>
    void ExpectRoundTrip(const char* fileName, const T& data) {
        SaveFiles::SaveData(fileName, data);
        bool loadSuccess = false;
        const std::optional<T> loaded = SaveFiles::LoadData<T>(fileName, loadSuccess);
        EXPECT_TRUE(loadSuccess) << fileName;
        ASSERT_TRUE(loaded.has_value()) << fileName;
        EXPECT_EQ(*loaded, data) << fileName;
    }
};

// Each file is saved filled and then again with a default or empty root, so the second save also
// replaces an existing file. An empty list or table must load as a present value, unlike a missing
// file, which gives no value at all.
TEST_F(SaveFilesTest, RoundTripsEveryRoot) {
    ExpectRoundTrip(FileConstants::_appDataFile, FullVersion());
    ExpectRoundTrip(FileConstants::_appDataFile, VersionInfoResult{});
    ExpectRoundTrip(FileConstants::_characterDataFile, Characters());
    ExpectRoundTrip(FileConstants::_characterDataFile, std::vector<CharacterData>{});
    ExpectRoundTrip(FileConstants::_categoryDataFile, Categories());
    ExpectRoundTrip(FileConstants::_categoryDataFile, std::vector<CategoryData>{});
    ExpectRoundTrip(FileConstants::_notificationFile, Reservations());
    ExpectRoundTrip(FileConstants::_notificationFile, NotificationTable{});
}

TEST_F(SaveFilesTest, AMissingFileIsTheFirstRun) {
    engine::LogCapture log;
    // Starts as true to prove that the load clears it.
    bool loadSuccess = true;
    EXPECT_FALSE(SaveFiles::LoadData<NotificationTable>(FileConstants::_notificationFile, loadSuccess).has_value());
    EXPECT_FALSE(loadSuccess);
    // Loading must not create the folder as a side effect.
    EXPECT_FALSE(std::filesystem::exists(PathOf("save")));
    // A first run is normal, so nothing at Warning or above may be logged.
    for (const engine::LogLine& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
}

// Saves 50 x 3 = 150 entries and then a single one over them, so leftovers of the longer file
// would be easy to see.
TEST_F(SaveFilesTest, SavingTwiceLeavesExactlyTheSecondGraph) {
    std::vector<CharacterData> many;
    const std::vector<CharacterData> some = Characters();
    for (int i = 0; i < 50; ++i) many.insert(many.end(), some.begin(), some.end());
    SaveFiles::SaveData(FileConstants::_characterDataFile, many);
    const std::vector<CharacterData> few = {Characters()[0]};
    SaveFiles::SaveData(FileConstants::_characterDataFile, few);

    // Comparing the raw bytes with a fresh encoding catches a stale tail behind the new content,
    // which a reader that stops at the end of the graph might not notice.
    EXPECT_EQ(Read(FileConstants::_characterDataFile), engine::nrbf::Encode(SaveFileSchema::ToGraph(few)));
    bool loadSuccess = false;
    EXPECT_EQ(SaveFiles::LoadData<std::vector<CharacterData>>(FileConstants::_characterDataFile, loadSuccess), few);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(PathOf("save"))) ++files;
    EXPECT_EQ(files, 1u);  // no temporary files left behind
}

// Every root, damaged in every way: the file is moved to "<name>.corrupt" (replacing an older
// one), an error names it and why, and the load answers as for a missing file.
TEST_F(SaveFilesTest, DamagedFilesAreSetAsideAndReadAsMissing) {
    // Wraps the typed save and load calls in plain functions, so that one loop can run over roots
    // of four different types.
    struct Root {
        const char* fileName;
        std::function<void()> save;
        std::function<bool(bool&)> load;  // whether a value came back
    };
    const std::vector<Root> roots = {
        {FileConstants::_appDataFile, [] { SaveFiles::SaveData(FileConstants::_appDataFile, FullVersion()); },
         [](bool& ok) { return SaveFiles::LoadData<VersionInfoResult>(FileConstants::_appDataFile, ok).has_value(); }},
        {FileConstants::_characterDataFile, [] { SaveFiles::SaveData(FileConstants::_characterDataFile, Characters()); },
         [](bool& ok) {
             return SaveFiles::LoadData<std::vector<CharacterData>>(FileConstants::_characterDataFile, ok).has_value();
         }},
        {FileConstants::_categoryDataFile, [] { SaveFiles::SaveData(FileConstants::_categoryDataFile, Categories()); },
         [](bool& ok) {
             return SaveFiles::LoadData<std::vector<CategoryData>>(FileConstants::_categoryDataFile, ok).has_value();
         }},
        {FileConstants::_notificationFile, [] { SaveFiles::SaveData(FileConstants::_notificationFile, Reservations()); },
         [](bool& ok) { return SaveFiles::LoadData<NotificationTable>(FileConstants::_notificationFile, ok).has_value(); }},
    };
    // The function receives the bytes of a good file and returns the damaged ones, so a new kind
    // of damage is one more row in the table.
    struct Damage {
        const char* what;
        std::function<std::string(std::string)> apply;
    };
    // The flip lands on offset 17 because the stream's header record fills bytes 0 to 16: one type
    // byte and four 32-bit numbers. XOR with 0x40 changes exactly one bit there.
    const std::vector<Damage> damages = {
        {"truncated", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"without its last byte", [](std::string bytes) { return bytes.substr(0, bytes.size() - 1); }},
        {"bit-flipped",  // the first record's type
         [](std::string bytes) { return bytes.replace(17, 1, 1, static_cast<char>(bytes.at(17) ^ 0x40)); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"foreign", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n not a save file"); }},
    };
    for (const Root& root : roots) {
        for (const Damage& damage : damages) {
            // A good file is written anew for each damage, since the pass before moved its file
            // away.
            root.save();
            const std::string damaged = damage.apply(Read(root.fileName));
            Write(root.fileName, damaged);

            // The capture belongs to this pass alone, so a message from an earlier damage cannot
            // satisfy the checks below.
            engine::LogCapture log;
            bool loadSuccess = true;
            EXPECT_FALSE(root.load(loadSuccess)) << root.fileName << " " << damage.what;
            EXPECT_FALSE(loadSuccess) << root.fileName << " " << damage.what;
            EXPECT_FALSE(std::filesystem::exists(PathOf(root.fileName))) << root.fileName << " " << damage.what;
            // The passes of one root share this name. From the second damage on, equal bytes
            // therefore also prove that the older copy was replaced.
            EXPECT_EQ(Read(std::string(root.fileName) + ".corrupt"), damaged) << root.fileName << " " << damage.what;
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("Save file ") + root.fileName + " cannot be read ("))
                << root.fileName << " " << damage.what;
            EXPECT_TRUE(log.Contains(".corrupt")) << root.fileName << " " << damage.what;

            // Start-up goes on: the next load is a first run, the next save works.
            EXPECT_FALSE(root.load(loadSuccess));
            EXPECT_FALSE(loadSuccess);
        }
    }
}

// Here the bytes decode without trouble and only the root's type is wrong. SaveData takes the type
// from its argument and does not tie it to the file name, which lets the test plant categories in
// the character file. The second half does the same with a table where a single object is
// expected.
TEST_F(SaveFilesTest, ARootOfAnotherTypeIsSetAsideLikeDamage) {
    SaveFiles::SaveData(FileConstants::_characterDataFile, Categories());
    engine::LogCapture log;
    bool loadSuccess = true;
    EXPECT_FALSE(SaveFiles::LoadData<std::vector<CharacterData>>(FileConstants::_characterDataFile, loadSuccess));
    EXPECT_FALSE(loadSuccess);
    EXPECT_TRUE(std::filesystem::exists(PathOf(std::string(FileConstants::_characterDataFile) + ".corrupt")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "expected a list of VxNetwork.CharacterData, found a list of VxNetwork.CategoryData"));

    SaveFiles::SaveData(FileConstants::_appDataFile, Reservations());
    EXPECT_FALSE(SaveFiles::LoadData<VersionInfoResult>(FileConstants::_appDataFile, loadSuccess));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "expected a VxNetwork.VersionInfoResult, found Hashtable"));
}

// Files from other writers may hold nulls where the application keeps empty values, an enum
// as its number, null entries, or a class that lacks a member.
class VxFunctionSaveDataGraphs : public SaveFilesTest {
protected:
    // Puts a new object of the named class into the holder and returns a reference for filling its
    // members. The holder owns the object through a unique_ptr, so moving the holder keeps the
    // reference valid, but assigning a new value to it ends the object. Members that are not
    // filled stay null.
    static engine::nrbf::Object& NewObject(engine::nrbf::Value& holder, const char* className) {
        holder = engine::nrbf::MakeObject(SaveFileSchema::FindClass(className));
        auto& object = *std::get<std::unique_ptr<engine::nrbf::Object>>(holder);
        return object;
    }

    // Encodes the value as it is, without SaveFileSchema::ToGraph, because a vector of
    // CharacterData has no way to express a null entry.
    void WriteGraph(const char* fileName, const engine::nrbf::Value& graph) { Write(fileName, engine::nrbf::Encode(graph)); }
};

TEST_F(VxFunctionSaveDataGraphs, NullsReadAsEmptyValuesAndNullEntriesAreDropped) {
    using engine::nrbf::Value;
    // The root's type comes from the schema, and its element gives the hand-built lists the item
    // type that the loader expects.
    const auto& type = [](const char* root) { return SaveFileSchema::RootType(root); };

    // Entries 0 and 2 stay null, which makes the two empty entries of the warning checked below.
    // In the middle one the six strings stay null, while the number and the two flags are set
    // because primitive members have no null.
    std::vector<Value> characters(3);
    engine::nrbf::Object& character = NewObject(characters[1], "VxNetwork.CharacterData");
    character.members[6] = std::int64_t{5};
    character.members[7] = true;
    character.members[8] = false;
    WriteGraph(FileConstants::_characterDataFile, engine::nrbf::MakeList(type("characterData")->element, std::move(characters)));

    // The enum stored as a plain number.
    auto numbered = std::make_shared<engine::nrbf::ClassInfo>(*SaveFileSchema::FindClass("VxNetwork.CategoryData"));
    // The schema's class was copied first, so changing a member's type here does not touch the
    // definition that other tests use. The Int32 value 2 stored below must load as
    // CategoryType::SONG.
    numbered->members[2].type = engine::nrbf::Type::Primitive(engine::nrbf::PrimitiveType::Int32);
    std::vector<Value> categories(1);
    categories[0] = engine::nrbf::MakeObject(numbered);
    auto& category = *std::get<std::unique_ptr<engine::nrbf::Object>>(categories[0]);
    category.members[2] = std::int32_t{2};
    // Inside a list of strings a null keeps its place and reads as an empty string, so {null,
    // call_1} becomes {"", "call_1"}. Only null objects in a root list are dropped.
    category.members[6] = engine::nrbf::MakeList(engine::nrbf::Type::String(), [] {
        std::vector<Value> contents(2);
        contents[1] = std::string("call_1");
        return contents;
    }());
    category.members[7] = true;
    WriteGraph(FileConstants::_categoryDataFile, engine::nrbf::MakeList(type("categoryData")->element, std::move(categories)));

    // Key 5 gets a reservation with just its id, creation time and switch filled, and the rest
    // must load as defaults. Key 6 keeps a null value and has to vanish from the table.
    std::vector<std::pair<std::int32_t, Value>> entries(2);
    entries[0].first = 5;
    engine::nrbf::Object& reservation = NewObject(entries[0].second, "VxLocalNotification.NotificationData");
    reservation.members[0] = std::int32_t{5};
    reservation.members[8] = std::int64_t{kAbove2To53};
    reservation.members[9] = false;
    entries[1].first = 6;
    WriteGraph(FileConstants::_notificationFile, engine::nrbf::MakeHashtable(std::move(entries)));

    // No member is filled at all, so the result must equal a default VersionInfoResult.
    Value version;
    NewObject(version, "VxNetwork.VersionInfoResult");
    WriteGraph(FileConstants::_appDataFile, version);

    engine::LogCapture log;
    bool loadSuccess = false;
    const auto loadedCharacters = SaveFiles::LoadData<std::vector<CharacterData>>(FileConstants::_characterDataFile, loadSuccess);
    EXPECT_TRUE(loadSuccess);
    EXPECT_EQ(loadedCharacters, (std::vector<CharacterData>{{"", "", "", "", "", "", 5, true, false}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the content list held 2 empty entries"));

    const auto loadedCategories = SaveFiles::LoadData<std::vector<CategoryData>>(FileConstants::_categoryDataFile, loadSuccess);
    EXPECT_TRUE(loadSuccess);
    EXPECT_EQ(loadedCategories,
              (std::vector<CategoryData>{{"", "", CategoryType::SONG, "", "", "", {"", "call_1"}, true}}));

    const auto loadedReservations = SaveFiles::LoadData<NotificationTable>(FileConstants::_notificationFile, loadSuccess);
    EXPECT_TRUE(loadSuccess);
    NotificationData expected;
    expected._id = 5;
    expected._createTime = kAbove2To53;
    EXPECT_EQ(loadedReservations, (NotificationTable{{5, expected}}));

    const auto loadedVersion = SaveFiles::LoadData<VersionInfoResult>(FileConstants::_appDataFile, loadSuccess);
    EXPECT_TRUE(loadSuccess);
    EXPECT_EQ(loadedVersion, VersionInfoResult{});
}

// A null member reads as an empty value, but a member that the stored class does not declare makes
// the whole file unreadable.
TEST_F(VxFunctionSaveDataGraphs, AClassLackingAMemberIsSetAside) {
    using engine::nrbf::Type;
    // Declares two members and leaves out modified_data, the name that the error must report.
    const auto partial = std::make_shared<engine::nrbf::ClassInfo>(engine::nrbf::ClassInfo{
        "VxNetwork.Resource", std::string(SaveFileSchema::kLibraryName), {{"file", Type::String()}, {"version", Type::String()}}});
    engine::nrbf::Value version;
    engine::nrbf::Object& info = NewObject(version, "VxNetwork.VersionInfoResult");
    // Members are addressed by position. Counting from lastVer at 0 in the order used by
    // FullVersion, resource is number 10.
    info.members[10] = engine::nrbf::MakeObject(partial);
    WriteGraph(FileConstants::_appDataFile, version);

    engine::LogCapture log;
    bool loadSuccess = true;
    EXPECT_FALSE(SaveFiles::LoadData<VersionInfoResult>(FileConstants::_appDataFile, loadSuccess));
    EXPECT_FALSE(loadSuccess);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "VxNetwork.Resource has no member modified_data"));
}

// Failures of the file system are thrown as engine::FileError, so a caller can tell them from
// damaged content, which is reported through the flag.
TEST_F(SaveFilesTest, WriteAndReadFailuresAreFileErrors) {
    // The save files live in a folder of this name, so a plain file in its place keeps the folder
    // from being created.
    Write("save", "a file where the folder should be");
    EXPECT_THROW(SaveFiles::SaveData(FileConstants::_appDataFile, FullVersion()), engine::FileError);

    // The plain file has to go first, or create_directories would fail on it.
    std::filesystem::remove(PathOf("save"));
    std::filesystem::create_directories(PathOf(FileConstants::_appDataFile));  // a folder where the file should be
    bool loadSuccess = true;
    EXPECT_THROW(SaveFiles::LoadData<VersionInfoResult>(FileConstants::_appDataFile, loadSuccess), engine::FileError);
}

}  // namespace
