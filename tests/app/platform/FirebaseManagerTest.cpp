/*
 * Checks how the push manager starts, subscribes, logs and stops. Manager() creates the single
 * manager on first use, and that creation registers it as a listener on the environment's push
 * service, checks the dependencies and names the user for crash reports. The tests then send
 * tokens and messages through push and compare the recorded subscriptions and log lines. Anything
 * that affects the start, such as the dependency status, must therefore be set before the first
 * Manager() call.
 */
#include "platform/FirebaseManager.h"

#include "support/AppTestEnvironment.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kToken = "fcm-token-5f2a9c";

class FirebaseManagerTest : public AppTestEnvironment {
protected:
    // The source is set before any test creates the manager, because the start reads the device id
    // to name the crash report user.
    FirebaseManagerTest() { ApplicationConstants::SetDeviceIdSource([] { return std::string("device-1"); }); }
    FirebaseManager& Manager() { return FirebaseManager::Instance(); }
};

TEST_F(FirebaseManagerTest, StartListensChecksDependenciesAndNamesTheCrashReporter) {
    engine::LogCapture log;
    FirebaseManager& manager = Manager();
    EXPECT_EQ(push.Listeners(), std::vector<engine::PushListener*>{&manager});
    EXPECT_EQ(push.dependencyChecks, 1);
    EXPECT_EQ(push.crashReportUserId, "device-1");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"InitializeFirebase!!!", "Firebase is ready to use."}));

    manager.Initialize();  // again: still one listener
    EXPECT_EQ(push.Listeners().size(), 1u);
}

TEST_F(FirebaseManagerTest, MissingDependenciesAreLoggedAsAnError) {
    // Set before Manager(), since the check runs while the manager is being created.
    push.dependencyStatus = engine::PushDependencyStatus::UnavailableMissing;
    engine::LogCapture log;
    Manager();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_FALSE(log.Contains("ready to use"));
}

TEST_F(FirebaseManagerTest, EveryTokenSubscribesToTheTopicAndStaysOutOfTheLog) {
    Manager();
    // Capturing begins after the start, so the start-up lines stay out of the exact list below.
    engine::LogCapture log;
    push.SendToken(kToken);
    // The same token again subscribes again; repeats are not filtered out.
    push.SendToken(kToken);
    EXPECT_EQ(push.subscriptions, (std::vector<std::string>{"dalbo_G", "dalbo_G"}));
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Received Registration Token: ", "Subscribed Task Fired.: dalbo_G",
                                                     "Received Registration Token: ", "Subscribed Task Fired.: dalbo_G"}));
    EXPECT_FALSE(log.Contains(kToken));
}

TEST_F(FirebaseManagerTest, NoSubscriptionWithoutAToken) {
    // A request made without a token is dropped, not kept for later. Had it been kept, "dalbo_G"
    // would appear twice in the final list, once from here and once from the token.
    Manager().Subscribe("dalbo_G");
    // An empty token does not count as a token and starts no subscription.
    push.SendToken("");
    EXPECT_TRUE(push.subscriptions.empty());
    push.SendToken(kToken);
    Manager().Subscribe("news");
    EXPECT_EQ(push.subscriptions, (std::vector<std::string>{"dalbo_G", "news"}));
}

TEST_F(FirebaseManagerTest, MessagesAreOnlyLogged) {
    Manager();
    engine::LogCapture log;
    push.SendMessage("/topics/dalbo_G");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Received a new message from: /topics/dalbo_G"});
    EXPECT_TRUE(push.subscriptions.empty());
}

TEST_F(FirebaseManagerTest, PushSwitchedOffKeepsTheSubscription) {
    push.SendToken(kToken);  // before the manager exists: not heard
    Manager();
    push.SendToken(kToken);
    SaveManager::Instance().SetPush(false);
    EXPECT_FALSE(SaveManager::Instance().GetIsPush());
    EXPECT_EQ(push.Listeners().size(), 1u);
    push.SendToken(kToken);
    // The two entries come from the tokens sent before and after the switch; the one sent before
    // the manager existed adds nothing.
    EXPECT_EQ(push.subscriptions, (std::vector<std::string>{"dalbo_G", "dalbo_G"}));
}

TEST_F(FirebaseManagerTest, ReleaseStopsListening) {
    Manager().Release();
    EXPECT_TRUE(push.Listeners().empty());
    push.SendToken(kToken);
    EXPECT_TRUE(push.subscriptions.empty());
    FirebaseManager::DestroyInstance();  // released already: harmless
}

}  // namespace
