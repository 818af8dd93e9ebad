/*
 * Checks the build facts, the update decision and the device facts that ApplicationConstants
 * reports. It takes the version record, locale and device id from callbacks held in static state,
 * so the fixture installs a record source before each test and clears all three afterwards. Tests
 * fill or leave empty the fixture's record, then call the static getters. The update decision
 * combines a server version string with the record's force flag and also writes the parsed parts
 * to its output arguments.
 */
#include "core/ApplicationConstants.h"

#include "core/UpdateState.h"
#include "engine/core/Log.h"
#include "network/models/VersionInfoResult.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

class ApplicationConstantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed. While the record is empty it yields null, which stands for no record known.
        ApplicationConstants::SetVersionRecordSource([this]() { return record ? &*record : nullptr; });
    }
    void TearDown() override {
        ApplicationConstants::SetVersionRecordSource({});
        ApplicationConstants::SetLocaleSource({});
        ApplicationConstants::SetDeviceIdSource({});
    }

    void SetForce(const std::string& force) {
        // Emplacing builds a fresh record, so nothing set for an earlier case survives.
        record.emplace();
        record->force = force;
    }

    std::optional<VxNetwork::VersionInfoResult> record;
};

TEST_F(ApplicationConstantsTest, BuildFacts) {
    EXPECT_EQ(ApplicationConstants::GetStore(), "G");
    EXPECT_EQ(ApplicationConstants::GetVersion(), "2.3.0");
    EXPECT_EQ(ApplicationConstants::GetVersionCode(), 48);
    EXPECT_EQ(ApplicationConstants::GetVersionCodeString(), "48");
}

// The build is 2.3.0, worth 230 with the weights 100, 10, 1 (not a part-by-part comparison).
TEST_F(ApplicationConstantsTest, ServerVersionAgainstTheBuild) {
    // The expected parts are checked even when no update is offered, because parsing fills them
    // regardless of the decision. For the decision, 2.2.11 weighs 200 + 20 + 11 = 231, above 230,
    // and the flag "n" then makes it a question. Only "Y" or "y" turns a heavier version into a
    // forced update; "yes" does not.
    struct Case {
        const char* version;
        const char* force;
        UpdateState expected;
        int major, minor, patch;
    };
    const Case cases[] = {
        {"2.3.0", "Y", UpdateState::None, 2, 3, 0},
        {"2.3.1", "Y", UpdateState::Update, 2, 3, 1},
        {"2.3.1", "y", UpdateState::Update, 2, 3, 1},
        {"2.4.0", "n", UpdateState::Question, 2, 4, 0},
        {"2.4.0", "", UpdateState::Question, 2, 4, 0},
        {"2.4.0", "yes", UpdateState::Question, 2, 4, 0},
        {"2.2.9", "Y", UpdateState::None, 2, 2, 9},
        // 1.13.0 and 2.2.10 weigh 230 like the build; 1.14.0 (240) and 2.2.11 (231) weigh more.
        {"1.13.0", "n", UpdateState::None, 1, 13, 0},
        {"2.2.10", "n", UpdateState::None, 2, 2, 10},
        {"1.14.0", "n", UpdateState::Question, 1, 14, 0},
        {"2.2.11", "n", UpdateState::Question, 2, 2, 11},
        // 2.10.0 weighs 300, as much as 3.0.0.
        {"2.10.0", "Y", UpdateState::Update, 2, 10, 0},
        {"3.0.0", "Y", UpdateState::Update, 3, 0, 0},
        // Missing parts count as 0; parts after the third are ignored.
        {"2.4", "n", UpdateState::Question, 2, 4, 0},
        {"3", "n", UpdateState::Question, 3, 0, 0},
        {"2.3", "Y", UpdateState::None, 2, 3, 0},
        {"2.3.0.9", "Y", UpdateState::None, 2, 3, 0},
        {" 2.4.0 ", "n", UpdateState::Question, 2, 4, 0},
        {"-1.0.0", "Y", UpdateState::None, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SetForce(c.force);
        // No case expects -7, so an output that the call left untouched would fail the checks
        // below.
        int major = -7, minor = -7, patch = -7;
        EXPECT_EQ(ApplicationConstants::VersionInfo(c.version, major, minor, patch), static_cast<int>(c.expected))
            << c.version << " force " << c.force;
        EXPECT_EQ(major, c.major) << c.version;
        EXPECT_EQ(minor, c.minor) << c.version;
        EXPECT_EQ(patch, c.patch) << c.version;
    }
}

TEST_F(ApplicationConstantsTest, UnreadableServerVersionOffersNoUpdateAndWarns) {
    // With the flag forcing updates, a lenient parser that read "2.4.0-beta" as 2.4.0 would return
    // Update and be caught.
    SetForce("Y");
    // A missing part is accepted elsewhere ("2.3"), but an empty one is not ("2.3." or "2..1").
    // The long number does not fit in a 32-bit int.
    for (const char* version : {"", "2.x.0", "2..1", "2.3.", "v2.4.0", "99999999999.0.0", "2.4.0-beta"}) {
        // A new capture per input keeps an earlier warning from satisfying the check for this one.
        engine::LogCapture log;
        int major = -7, minor = -7, patch = -7;
        EXPECT_EQ(ApplicationConstants::VersionInfo(version, major, minor, patch), static_cast<int>(UpdateState::None))
            << version;
        // All three parts go back to 0, even where the first was readable, as the 2 in "2.x.0".
        EXPECT_EQ(major, 0) << version;
        EXPECT_EQ(minor, 0) << version;
        EXPECT_EQ(patch, 0) << version;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is not a version number")) << version;
    }
}

TEST_F(ApplicationConstantsTest, NewerVersionWithoutARecordIsOptional) {
    int major = 0, minor = 0, patch = 0;
    // The fixture's record is still empty here, so there is no force flag to read and the newer
    // version falls back to a question.
    EXPECT_EQ(ApplicationConstants::VersionInfo("9.0.0", major, minor, patch), static_cast<int>(UpdateState::Question));
}

TEST_F(ApplicationConstantsTest, DownloadUrlComesFromTheCurrentVersionRecord) {
    // The source is already installed but yields null, which gives an empty address. The same
    // source sees the record filled in below without being installed again.
    EXPECT_EQ(ApplicationConstants::GetAppDownloadUrl(), "");
    record.emplace();
    record->url = "market://details?id=com.example.dalbophone";
    EXPECT_EQ(ApplicationConstants::GetAppDownloadUrl(), "market://details?id=com.example.dalbophone");
}

TEST_F(ApplicationConstantsTest, DeviceFactsComeFromTheInstalledSources) {
    EXPECT_EQ(ApplicationConstants::GetDeviceId(), "");
    ApplicationConstants::SetDeviceIdSource([] { return std::string("device-1"); });
    ApplicationConstants::SetLocaleSource([] { return std::string("ja"); });
    EXPECT_EQ(ApplicationConstants::GetDeviceId(), "device-1");
    EXPECT_EQ(ApplicationConstants::GetLocale(), "ja");
}

// Sets the locale variables for one case and restores them afterwards.
class LocaleEnvironment {
public:
    // Null means the variable is unset for the case, which differs from setting it to an empty
    // string.
    LocaleEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(kNames[i]);
            // The value is copied because later setenv or unsetenv calls may invalidate the
            // pointer from getenv. An empty optional remembers that the variable was not set at
            // all, so the destructor unsets it again.
            saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        Set(kNames[0], lcAll);
        Set(kNames[1], lcMessages);
        Set(kNames[2], lang);
    }
    ~LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }

private:
    static void Set(const char* name, const char* value) {
        // The last argument makes setenv replace an existing value.
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved_[3];
};

TEST_F(ApplicationConstantsTest, LocaleWithoutASourceIsTheEnvironmentsLanguage) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The first variable that is neither unset nor empty decides, in the order LC_ALL,
    // LC_MESSAGES, LANG. Its language part is taken in lower case, so "DE_de" gives "de", while
    // "C", "POSIX" and text that is no language code give "ko".
    const Case cases[] = {
        {"ko_KR.UTF-8", "en_US.UTF-8", "fr_FR", "ko"},
        {nullptr, "en_US.UTF-8", "fr_FR", "en"},
        {"", "", "fr_FR@euro", "fr"},
        {nullptr, nullptr, "DE_de", "de"},
        {nullptr, nullptr, "C.UTF-8", "ko"},
        {nullptr, nullptr, "POSIX", "ko"},
        {nullptr, nullptr, "../../etc", "ko"},
        {nullptr, nullptr, nullptr, "ko"},
    };
    for (const Case& c : cases) {
        // The object needs a name to live until the end of the iteration; a temporary would
        // restore the variables before GetLocale reads them.
        LocaleEnvironment environment(c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(ApplicationConstants::GetLocale(), c.expected) << (c.lang ? c.lang : "(unset)");
    }
}

}  // namespace
