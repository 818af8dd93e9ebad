// What the boot's downloads leave on the device: the previous generation's contents fetched
// again, and a resource package that would overwrite the application's own files refused.
#include "BootFixture.h"
#include "support/BigFileTransferArchives.h"

#include "catalog/CharacterManager.h"
#include "catalog/CatalogPaths.h"
#include "core/OldConstants.h"
#include "persist/SaveManager.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

// The ids of the tree's calls, in the order of its answer.
std::vector<std::string> CallIds(const std::filesystem::path& tree) {
    std::ifstream in(tree / "api/contents.json");
    std::vector<std::string> ids;
    const nlohmann::json answer = nlohmann::json::parse(in);
    for (const auto& content : answer["result"]["contents"]) ids.push_back(content["id"]);
    return ids;
}

// The failing package is the middle one, which shows both that an earlier success is kept and that
// the failure does not stop the one after it.
TEST_F(BootTest, ThreeOldContentsWithTheSecondFailingRestoreTheOtherTwo) {
    const std::vector<std::string> ids = CallIds(Tree());
    ASSERT_GE(ids.size(), 3u);
    // Old-generation folders as the previous application left them.
    std::vector<std::filesystem::path> oldFolders;
    for (int i = 0; i < 3; ++i) {
        const std::string id = ids[i];
        // The old layout is the group's name in upper case, then the id; the folders must match it
        // for the boot to find them.
        const std::string group = CatalogPaths::ToUpperInvariant(CatalogPaths::GroupName(id));
        oldFolders.push_back(std::filesystem::path(OldConstants::GetDalboPath()) / group / id);
        WriteFile(oldFolders.back() / "old.dat", "old");
    }
    contentserver::FaultSwitches faults;
    // The rule names one package only, so the other two are served as usual. It is set before Boot
    // because the packages are fetched while booting.
    faults.status = {{"/files/packages/" + ids[1] + ".zip", 404}};
    server->SetFaults(faults);

    Boot();
    Agree();
    ASSERT_TRUE(StepUntil([&] { return MainLoaded(); }));
    // The count includes the content that fails.
    EXPECT_TRUE(Logged("Total character count: 3"));
    EXPECT_FALSE(std::filesystem::exists(oldFolders[0])) << "restored: the old files go";
    EXPECT_TRUE(std::filesystem::exists(oldFolders[1])) << "failed: kept for the next start";
    EXPECT_FALSE(std::filesystem::exists(oldFolders[2]));

    // The restored ones are on the device; the failed one is not, and no package is left.
    Steps(2);
    CharacterManager& catalogue = CharacterManager::Instance();
    VxNetwork::CategoryType type{};
    for (int i = 0; i < 3; ++i) {
        const std::vector<Character*>* items = catalogue.GetCharactersByCharacterId(ids[i], type);
        ASSERT_NE(items, nullptr) << ids[i];
        Character* item = nullptr;
        // The lookup gives a list, so the entry is picked by its exact id instead of taking the
        // first.
        for (Character* candidate : *items)
            if (candidate->Id() == ids[i]) item = candidate;
        ASSERT_NE(item, nullptr) << ids[i];
        EXPECT_EQ(item->IsAlreadyDownloaded(), i != 1) << ids[i];
        // Holds for all three: the package file is gone after a restore and after the failed
        // download alike.
        EXPECT_FALSE(std::filesystem::exists(item->DownloadFile())) << ids[i];
    }
}

struct RefusedPackage {
    // Ends the name of the test, so it may hold only letters, digits and underscores.
    const char* name;
    std::vector<ArchiveEntry> entries;
};

class BootRefusedPackageTest : public BootTest, public ::testing::WithParamInterface<RefusedPackage> {};

TEST_P(BootRefusedPackageTest, IsRefusedWholeAndTriedAgainNextTime) {
    // The generated tree is shared by every test of the suite, so the package is replaced in a
    // copy.
    const std::filesystem::path tree = scratch.Path() / "tree";
    std::filesystem::copy(Tree(), tree, std::filesystem::copy_options::recursive);
    // The version answer stays as it was, so the boot still sees a resource version it lacks and
    // fetches this package.
    WriteArchive(tree / "files/resource/resource.zip", GetParam().entries);
    Serve(tree);

    Boot();
    Agree();
    // A refused package does not hold up the boot; the main scene still loads.
    ASSERT_TRUE(StepUntil([&] { return MainLoaded(); }));
    EXPECT_TRUE(Logged("The resource package is refused"));
    // Every package starts with this harmless entry, so its absence shows that one bad entry
    // refuses the whole, including what stands before it.
    EXPECT_FALSE(std::filesystem::exists(DataPath("AssetBundle/Android/first.movra3d"))) << "nothing of it written";
    // Where "../outside.txt" would land if it were resolved against the data directory.
    EXPECT_FALSE(std::filesystem::exists(dataDirectory.Path().parent_path() / "outside.txt"));
    EXPECT_FALSE(std::filesystem::exists(DataPath("cache/assetbundle.zip")));
    EXPECT_NE(SavedResourceVersion(), ServedResourceVersion()) << "the next start tries again";
    EXPECT_TRUE(SaveManager::Instance().GetIsStarted()) << "the preferences are the application's";
}

// Each package pairs an ordinary bundle with one entry that must not be written: a saved record,
// the preferences file spelt in capitals, or a path that leaves the data directory.
INSTANTIATE_TEST_SUITE_P(
    Entries, BootRefusedPackageTest,
    ::testing::Values(
        RefusedPackage{"SaveFile", {{"AssetBundle/Android/first.movra3d", "bundle"}, {"save/appData", "not a record"}}},
        RefusedPackage{"Preferences", {{"AssetBundle/Android/first.movra3d", "bundle"}, {"PREFS.json", "{}"}}},
        RefusedPackage{"ClimbingOut", {{"AssetBundle/Android/first.movra3d", "bundle"}, {"../outside.txt", "x"}}}),
    [](const ::testing::TestParamInfo<RefusedPackage>& info) { return std::string(info.param.name); });

}  // namespace
