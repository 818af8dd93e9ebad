/*
 * Pins how the desktop device id is derived from a machine id file or, when that gives nothing
 * usable, from an installation id kept in the data directory. The fixture points both at a fresh
 * temporary directory, so a case sets up its machine by writing or removing files and then calls
 * Id(). Calling Id() again on the same files shows whether the result is stable.
 */
#include "support/TempDirectory.h"

#include "engine/core/AtomicFile.h"
#include "engine/platform/DeviceIdentity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr const char* kMachineId = "0123456789abcdef0123456789abcdef";
constexpr const char* kSalt = "com.example.dalbophone";

class DeviceIdentityTest : public ::testing::Test {
protected:
    DeviceIdentityTest() { std::filesystem::create_directories(dataDirectory); }

    std::string Id(const std::string& salt = kSalt) const {
        return engine::DesktopDeviceId({machineIdFile, dataDirectory}, salt);
    }

    // Declaration order matters: temp comes first because both paths are built from it, and the
    // constructor body then creates dataDirectory.
    TempDirectory temp;
    std::filesystem::path machineIdFile = temp / "machine-id";
    std::filesystem::path dataDirectory = temp / "data";
};

// Changing the derivation would give every installation a new id: the value is pinned.
TEST_F(DeviceIdentityTest, IsTheSaltedHashOfTheMachineIdAndNeverTheMachineId) {
    WriteFile(machineIdFile, std::string(kMachineId) + "\n");
    const std::string id = Id();
    EXPECT_EQ(id, "5e2b7e167ad93839a09733aa5e3b0650");
    EXPECT_EQ(Id(), id);
    EXPECT_EQ(id.find(kMachineId), std::string::npos);
    EXPECT_EQ(Id("com.example.other"), "b07f6fe96861332c55b7c5ac58ca9e9b");
    // The machine id's letter case does not matter.
    WriteFile(machineIdFile, "0123456789ABCDEF0123456789ABCDEF\n");
    EXPECT_EQ(Id(), id);
    // Nothing is written when the machine has an id.
    EXPECT_FALSE(std::filesystem::exists(dataDirectory / engine::kInstallationIdFileName));
}

TEST_F(DeviceIdentityTest, WithoutAUsableMachineIdTheInstallationKeepsItsOwn) {
    // The last two texts miss narrowly: one has 31 hex digits, the other has 32 characters but
    // ends in g. The nullptr entry means no file at all.
    for (const char* contents : std::initializer_list<const char*>{"", "uninitialized\n", "00000000000000000000000000000000\n",
                                 "0123456789abcdef0123456789abcde\n", "0123456789abcdef0123456789abcdeg\n", nullptr}) {
        SCOPED_TRACE(contents ? contents : "(no file)");
        // Without this, the id left by the previous round would pass the size check below even if
        // this input created none.
        std::filesystem::remove(dataDirectory / engine::kInstallationIdFileName);
        if (contents) WriteFile(machineIdFile, contents);
        else std::filesystem::remove(machineIdFile);

        const std::string id = Id();
        EXPECT_EQ(id.size(), 32u);
        const std::string installationId = ReadFile(dataDirectory / engine::kInstallationIdFileName);
        EXPECT_EQ(installationId.size(), 32u);
        // Both strings have 32 characters, so this amounts to saying that they differ.
        EXPECT_EQ(id.find(installationId), std::string::npos);
        // Stable for the installation, and the salt still separates applications.
        EXPECT_EQ(Id(), id);
        EXPECT_NE(Id("com.example.other"), id);
    }
}

TEST_F(DeviceIdentityTest, ADamagedInstallationIdIsReplaced) {
    WriteFile(dataDirectory / engine::kInstallationIdFileName, "not an id");
    const std::string id = Id();
    EXPECT_EQ(ReadFile(dataDirectory / engine::kInstallationIdFileName).size(), 32u);
    EXPECT_EQ(Id(), id);
}

TEST_F(DeviceIdentityTest, WithNeitherMachineIdNorDataDirectoryItFails) {
    // The machine id file was not written here, and the empty path leaves nowhere to keep an
    // installation id.
    EXPECT_THROW(engine::DesktopDeviceId({machineIdFile, {}}, kSalt), engine::FileError);
}

}  // namespace
