/*
 * Runs one contract over the memory and file stores, then checks what concerns the file alone:
 * saving, failed saves and damaged contents. The typed cases get their store from Make(), which
 * hides how a backend is built. The file cases change values, call Save() and open another store
 * on the same path to see what reached the disk. Where an error is expected, a LogCapture is
 * created before the step that logs it.
 */
#include "engine/core/Log.h"
#include "engine/platform/FilePreferenceStore.h"
#include "engine/platform/MemoryPreferenceStore.h"

#include "support/FileSizeLimit.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <memory>

using engine::FilePreferenceStore;
using engine::LogLevel;
using engine::MemoryPreferenceStore;

namespace {

// The behaviour every preference store shares, run over each backend.
template <class Store>
class PreferenceStoreContract : public ::testing::Test {
protected:
    std::unique_ptr<engine::PreferenceStore> Make() {
        // The backends have different constructors, and if constexpr compiles just the matching
        // branch. A new backend that needs arguments needs a branch of its own here.
        if constexpr (std::is_same_v<Store, FilePreferenceStore>) {
            return std::make_unique<FilePreferenceStore>(folder_ / FilePreferenceStore::kFileName);
        } else {
            return std::make_unique<Store>();
        }
    }
    TempDirectory folder_;
};

using Backends = ::testing::Types<MemoryPreferenceStore, FilePreferenceStore>;
TYPED_TEST_SUITE(PreferenceStoreContract, Backends);

TYPED_TEST(PreferenceStoreContract, AnswersDefaultsForMissingKeysAndKeysOfTheOtherKind) {
    // The this-> is required: Make() belongs to a base class that depends on the template
    // parameter, so a bare call would not be looked up there.
    auto store = this->Make();
    EXPECT_EQ(store->GetInt("push", 1), 1);
    EXPECT_EQ(store->GetString("event_no_see_date", ""), "");
    EXPECT_FALSE(store->HasKey("push"));

    store->SetString("push", "yes");
    // A value of the other kind is not converted. The caller's default comes back, here 7,
    // although the key exists.
    EXPECT_EQ(store->GetInt("push", 7), 7);
    store->SetInt("date", 3);
    EXPECT_EQ(store->GetString("date", "none"), "none");
}

TYPED_TEST(PreferenceStoreContract, SetReplacesAndDeleteRemoves) {
    auto store = this->Make();
    store->SetInt("agreement", 1);
    store->SetInt("agreement", 0);
    // The default 5 differs from both stored values, so 0 can only be the second SetInt().
    EXPECT_EQ(store->GetInt("agreement", 5), 0);
    EXPECT_TRUE(store->HasKey("agreement"));

    // Storing a string under an integer's key replaces the integer; the key changes its kind.
    store->SetString("agreement", "text now");
    EXPECT_EQ(store->GetString("agreement", ""), "text now");

    store->DeleteKey("agreement");
    // Deleting a key that was not set must pass quietly.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("agreement"));
    EXPECT_EQ(store->GetInt("agreement", 9), 9);
}

class FilePreferenceStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder_ / FilePreferenceStore::kFileName; }
    TempDirectory folder_;
};

TEST_F(FilePreferenceStoreTest, SavedValuesComeBackInANewInstance) {
    {
        FilePreferenceStore store(File());
        store.SetInt("started", 1);
        // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int
        // before the minus sign applies.
        store.SetInt("negative", -2147483647 - 1);
        store.SetString("event_no_see_date", "2026-12-23");
        store.SetString("korean", "달보에게 전화가 왔어요!");
        // The quotes and the newline in the key survive only if the file format escapes them.
        store.SetString("quoted \"key\"\n", "");
        store.SetInt("deleted", 4);
        store.DeleteKey("deleted");
        store.Save();
    }
    FilePreferenceStore reloaded(File());
    EXPECT_EQ(reloaded.GetInt("started", 0), 1);
    EXPECT_EQ(reloaded.GetInt("negative", 0), -2147483647 - 1);
    EXPECT_EQ(reloaded.GetString("event_no_see_date", ""), "2026-12-23");
    EXPECT_EQ(reloaded.GetString("korean", ""), "달보에게 전화가 왔어요!");
    EXPECT_TRUE(reloaded.HasKey("quoted \"key\"\n"));
    EXPECT_FALSE(reloaded.HasKey("deleted"));
}

TEST_F(FilePreferenceStoreTest, ChangesWithoutSaveStayOutOfTheFile) {
    {
        FilePreferenceStore store(File());
        store.SetInt("agreement", 1);
        store.Save();
        // These two changes follow the last Save(), and the store is then destroyed. Destruction
        // must not write them, so the reloaded store still answers 1.
        store.SetInt("agreement", 0);
        store.SetInt("started", 1);
    }
    FilePreferenceStore reloaded(File());
    EXPECT_EQ(reloaded.GetInt("agreement", 5), 1);
    EXPECT_FALSE(reloaded.HasKey("started"));
}

TEST_F(FilePreferenceStoreTest, AFailedSaveLeavesTheOldFileAndSavesLater) {
    FilePreferenceStore store(File());
    store.SetInt("agreement", 1);
    store.Save();
    const std::string saved = ReadFile(File());

    // The value is 2 MiB and the limit below is 1 MiB, so the write cannot finish.
    store.SetString("big", std::string(2 << 20, 'x'));
    engine::LogCapture log;
    {
        // The limit ends with this block, which lets the later Save() write the whole file.
        FileSizeLimit limit(1 << 20);
        store.Save();
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "preferences not saved"));
    EXPECT_TRUE(log.Contains(File().string()));
    EXPECT_EQ(ReadFile(File()), saved);
    // Counts the folder's entries; the preferences file itself is the one expected.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1)
        << "no temporary file is left behind";

    store.Save();  // the changes were kept for the next try
    EXPECT_EQ(FilePreferenceStore(File()).GetString("big", "").size(), std::size_t{2 << 20});
}

TEST_F(FilePreferenceStoreTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    // One unsuitable value condemns the whole file. The list includes cut-off JSON, an array at
    // the top, a fraction, a boolean, a nested object and 2147483648, one more than an int holds.
    const std::string cases[] = {
        "",
        "{\"agreement\": 1",
        "[1, 2]",
        "{\"agreement\": 1.5}",
        "{\"agreement\": true}",
        "{\"agreement\": 2147483648}",
        "{\"agreement\": {\"nested\": 1}}",
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content);
        WriteFile(File(), content);
        engine::LogCapture log;

        FilePreferenceStore store(File());

        EXPECT_FALSE(store.HasKey("agreement"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, File().string()));
        EXPECT_FALSE(std::filesystem::exists(File()));
        // The old contents are kept beside the file. From the second round on a .corrupt file
        // already exists, so this also shows that a newer one replaces it.
        EXPECT_EQ(ReadFile(File().string() + ".corrupt"), content);

        // After setting the damaged file aside, the same store object must still be able to save
        // under the original name.
        store.SetInt("agreement", 1);
        store.Save();
        EXPECT_EQ(FilePreferenceStore(File()).GetInt("agreement", 0), 1);
    }
}

TEST_F(FilePreferenceStoreTest, TextThatIsNotUtf8DoesNotStopTheSave) {
    FilePreferenceStore store(File());
    // The byte 0xFF cannot occur in UTF-8. It alone is replaced on saving; the letters before it
    // and the other key are kept.
    store.SetString("broken", "ab\xff");
    store.SetInt("agreement", 1);
    store.Save();

    FilePreferenceStore reloaded(File());
    EXPECT_EQ(reloaded.GetInt("agreement", 0), 1);
    EXPECT_EQ(reloaded.GetString("broken", ""), "ab\xEF\xBF\xBD");  // the replacement character
}

}  // namespace
