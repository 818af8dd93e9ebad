/*
 * Checks the values that AppConfigInfo and Constants report from the installed settings, first
 * with the defaults and then with overrides. Installing replaces settings shared by the whole
 * process, so the fixture puts the defaults back after each test.
 */
#include "core/AppSettings.h"

#include "core/AppConfigInfo.h"
#include "core/Constants.h"

#include <gtest/gtest.h>

namespace {

class AppSettingsTest : public ::testing::Test {
protected:
    // Without this, the overridden identifier and mail address would leak into whichever test runs
    // next.
    ~AppSettingsTest() override { AppSettings::Install(engine::Settings(AppSettings::Defaults())); }
};

TEST_F(AppSettingsTest, DevelopmentDefaultsPointAtTheLocalServer) {
    EXPECT_EQ(AppSettings::Get(AppSettings::kServerBaseUrl), "http://127.0.0.1:8000");
    EXPECT_EQ(AppConfigInfo().BundleName(), "com.example.dalbophone");
    EXPECT_EQ(Constants::_mailReceiver(), "support@example.com");
}

TEST_F(AppSettingsTest, InstalledSettingsNameTheApplicationAndTheSupportMail) {
    engine::SettingsSources sources;
    sources.overrides = {{"app.identifier", "kr.example.phone"}, {"support.mail", "help@example.kr"}};
    // Overrides win over the defaults they are loaded on top of.
    AppSettings::Install(engine::Settings::Load(AppSettings::Defaults(), sources));
    EXPECT_EQ(AppConfigInfo().BundleName(), "kr.example.phone");
    EXPECT_EQ(Constants::_mailReceiver(), "help@example.kr");
}

}  // namespace
