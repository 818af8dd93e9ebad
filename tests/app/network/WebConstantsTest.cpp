/*
 * Checks the server address and the request limits: the address follows the installed settings,
 * and the time-out can be shortened. Both are changed through static functions, so a change would
 * outlast its test, and each test puts the default back at its end.
 */
#include "network/WebConstants.h"

#include "core/AppSettings.h"

#include <gtest/gtest.h>

namespace {

using VxNetwork::WebConstants;

TEST(WebConstants, GateDomainIsTheServerSettingAndDefaultsToTheLocalServer) {
    EXPECT_EQ(WebConstants::GATE_DOMAIN(), "http://127.0.0.1:8000");
    engine::SettingsSources sources;
    sources.overrides = {{AppSettings::kServerBaseUrl, "http://cc.example:9000"}};
    AppSettings::Install(engine::Settings::Load(AppSettings::Defaults(), sources));
    EXPECT_EQ(WebConstants::GATE_DOMAIN(), "http://cc.example:9000");
    AppSettings::Install(engine::Settings(AppSettings::Defaults()));
}

TEST(WebConstants, RequestTimeoutIsTheMaximumUnlessShortenedForATest) {
    EXPECT_EQ(WebConstants::MAX_REQUEST, 5);
    EXPECT_EQ(WebConstants::RequestTimeout(), WebConstants::MAX_TIMEOUT);
    WebConstants::SetRequestTimeoutForTesting(2);
    EXPECT_EQ(WebConstants::RequestTimeout(), 2);
    // Zero removes the shortened value instead of setting a time-out of zero, so 120 applies
    // again.
    WebConstants::SetRequestTimeoutForTesting(0);
    EXPECT_EQ(WebConstants::MAX_TIMEOUT, 120);
    EXPECT_EQ(WebConstants::RequestTimeout(), 120);
}

}  // namespace
