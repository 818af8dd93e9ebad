// A process killed in the middle of saving: a child saves a large save file and the preferences
// again and again, alternating between two versions of each, and is killed with SIGKILL at
// random moments. After each kill every file must be absent, wholly one version or wholly the
// other; what the kills left beside the files goes at the next start.
#include "SaveDataFixture.h"

#include "core/FileConstants.h"
#include "engine/platform/FilePreferenceStore.h"
#include "network/models/VersionInfoResult.h"
#include "persist/SaveFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

namespace {

using VxNetwork::VersionInfoResult;

constexpr int kTrials = 300;

// Version 0 or 1 of the save file: large enough that a save takes a while.
VersionInfoResult SaveVersion(int version) {
    VersionInfoResult info;
    info.lastVer = version == 0 ? "1.0.0" : "2.0.0";
    info.description = std::string(std::size_t{4} << 20, version == 0 ? 'a' : 'b');
    return info;
}

void SavePreferences(engine::FilePreferenceStore& store, int version) {
    store.SetInt("version", version);
    store.SetString("filler", std::string(std::size_t{256} << 10, version == 0 ? 'x' : 'y'));
    store.Save();
}

class SaveCrashTest : public SaveDataFixture {
protected:
    const std::string saveName = FileConstants::_appDataFile;
    const std::string preferencesName = engine::FilePreferenceStore::kFileName;

    // The child: saves both files, alternating versions, until it is killed. Never returns.
    [[noreturn]] void SaveForever() {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a failed test
        engine::FilePreferenceStore preferences(PathOf(preferencesName));
        const VersionInfoResult versions[] = {SaveVersion(0), SaveVersion(1)};
        for (int round = 0;; ++round) {
            SaveFiles::SaveData(saveName, versions[round % 2]);
            SavePreferences(preferences, round % 2);
        }
    }

    // The bytes of each version of a file, as a save writes them.
    struct Versions {
        std::string bytes[2];
        // -1 absent, 0 or 1 that version, 2 anything else.
        int Of(const std::optional<std::string>& file) const {
            if (!file) return -1;
            for (int v : {0, 1})
                if (*file == bytes[v]) return v;
            return 2;
        }
    };

    std::optional<std::string> Contents(const std::string& name) const {
        if (!std::filesystem::exists(PathOf(name))) return std::nullopt;
        return Read(name);
    }

    std::size_t TemporaryFiles() const {
        std::size_t count = 0;
        for (const auto& folder : {PathOf(""), PathOf("save")}) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
                if (entry.path().filename().string().find(".tmp") != std::string::npos) ++count;
        }
        return count;
    }
};

TEST_F(SaveCrashTest, AKilledSaveLeavesEachFileWholeAndTheNextStartRemovesItsLeftovers) {
    // The exact bytes of both versions, and how long one round of saving takes.
    Versions save, preferences;
    const auto started = std::chrono::steady_clock::now();
    {
        engine::FilePreferenceStore store(PathOf(preferencesName));
        for (int v : {0, 1}) {
            SaveFiles::SaveData(saveName, SaveVersion(v));
            SavePreferences(store, v);
            save.bytes[v] = Read(saveName);
            preferences.bytes[v] = Read(preferencesName);
        }
    }
    const auto round = (std::chrono::steady_clock::now() - started) / 2;
    std::filesystem::remove(PathOf(saveName));
    std::filesystem::remove(PathOf(preferencesName));
    ASSERT_NE(save.bytes[0], save.bytes[1]);
    ASSERT_NE(preferences.bytes[0], preferences.bytes[1]);

    // Kills anywhere in the first few rounds: before the first file exists, inside a write,
    // between the rename and the next save.
    std::mt19937 random(20240101);
    std::uniform_int_distribution<long long> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(round * 3).count());
    int outcomes[2][4] = {};  // [file][absent, version 0, version 1, torn]
    std::size_t killsLeavingTemporaries = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const std::size_t temporariesBefore = TemporaryFiles();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever();
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself, status " << status;

        const int saveOutcome = save.Of(Contents(saveName));
        const int preferencesOutcome = preferences.Of(Contents(preferencesName));
        ++outcomes[0][saveOutcome + 1];
        ++outcomes[1][preferencesOutcome + 1];
        ASSERT_NE(saveOutcome, 2) << "trial " << trial << ": the save file is torn";
        ASSERT_NE(preferencesOutcome, 2) << "trial " << trial << ": the preferences are torn";
        if (TemporaryFiles() > temporariesBefore) ++killsLeavingTemporaries;
    }
    std::cout << kTrials << " kills; save file absent/old/new " << outcomes[0][0] << "/" << outcomes[0][1] << "/"
              << outcomes[0][2] << ", preferences " << outcomes[1][0] << "/" << outcomes[1][1] << "/" << outcomes[1][2]
              << "; " << killsLeavingTemporaries << " kills left a temporary file (" << TemporaryFiles()
              << " in all)\n";

    // The next start reads both files, whatever version they hold, and clears the leftovers.
    const bool saveExists = std::filesystem::exists(PathOf(saveName));
    bool loaded = false;
    const auto kept = SaveFiles::LoadData<VersionInfoResult>(saveName, loaded);
    EXPECT_EQ(kept.has_value(), saveExists);
    EXPECT_EQ(loaded, saveExists);
    const bool preferencesExist = std::filesystem::exists(PathOf(preferencesName));
    engine::FilePreferenceStore store(PathOf(preferencesName));
    EXPECT_EQ(store.GetInt("version", -1) >= 0, preferencesExist);
    EXPECT_EQ(TemporaryFiles(), 0u);
}

}  // namespace
