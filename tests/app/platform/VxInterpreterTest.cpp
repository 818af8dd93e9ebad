/*
 * Checks the platform bridge in three ways: the answers the base gives without a native side, the
 * path of a permission answer back to its caller, and what is left after the bridge is released.
 * The fixture runs an engine on a hand-moved clock and puts a base component into its scene. For
 * late answers a test adds a subclass that keeps the callback until PermissionListener delivers
 * the text. The release test works on the shared instance instead, and runs a frame before it
 * expects the object to be gone.
 */
#include "support/TestDataDirectory.h"
#include "core/ApplicationConstants.h"
#include "platform/DesktopInterpreter.h"
#include "platform/VxInterpreter.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A bridge whose permission requests stay open until the native side answers, as on a device.
class PendingPermissionBridge : public VxInterpreter {
public:
    void CheckPermission(const std::string& /*permission*/, std::function<void(bool)> callback) override {
        // Stores without calling, so the caller hears nothing until PermissionListener runs; a
        // second request before that replaces the first.
        _permissionCallback = std::move(callback);
    }
};

class VxInterpreterTest : public ::testing::Test {
protected:
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.Frame();
    }

    TestDataDirectory dataDirectory;
    // Clock, engine and component must be declared in this order: the engine is built on the
    // clock, and the component is created in the engine's scene.
    engine::FakeClock clock;
    engine::Engine engine{clock};
    // The base's answers, as where no platform bridge exists.
    VxInterpreter& base = engine::GameObject::Create("Bridge").AddComponent<VxInterpreter>();
};

TEST_F(VxInterpreterTest, TheBaseAnswersEveryOperationWithItsFallback) {
    engine::LogCapture log;
    EXPECT_EQ(base.GetDeviceID(), "test12345");
    EXPECT_FALSE(base.IsCall());
    EXPECT_EQ(base.GetContentsId(), "");
    EXPECT_EQ(base.GetLocale(), "ko");
    EXPECT_TRUE(base.IsExistShortcutIcon());
    EXPECT_EQ(base.GetAvailableInternalMemorySize(), 0);
    EXPECT_EQ(base.GetLastURL(), "");
    EXPECT_EQ(base.GetSharedLocationPath(), "");

    base.ShowToast("with a duration", 1);
    base.ShowToast("plain");
    EXPECT_THAT(log.Texts(), ::testing::ElementsAre("with a duration", "plain"));

    EXPECT_FALSE(engine.QuitRequested());
    base.ExitApp();
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(VxInterpreterTest, CheckPermissionAnswersBeforeItReturnsAndOnlyOnce) {
    std::vector<bool> answers;
    base.CheckPermission("CAMERA", [&](bool granted) { answers.push_back(granted); });
    EXPECT_THAT(answers, ::testing::ElementsAre(true));
    base.PermissionListener("granted");
    base.PermissionListener("denied");
    EXPECT_THAT(answers, ::testing::ElementsAre(true));
}

// The whole text is compared, ignoring case but not blanks: "GRANTED" grants, "granted " with its
// trailing blank does not.
TEST_F(VxInterpreterTest, TheNativeAnswerGrantsOnlyForGrantedInAnyLetterCase) {
    auto& bridge = engine::GameObject::Create("Pending").AddComponent<PendingPermissionBridge>();
    for (const auto& [answer, granted] : std::vector<std::pair<std::string, bool>>{
             {"granted", true}, {"GRANTED", true}, {"Granted", true}, {"denied", false}, {"", false}, {"granted ", false}}) {
        // An optional tells "no answer yet" from "denied"; an empty one equals neither true nor
        // false, so a lost callback fails the comparison too.
        std::optional<bool> received;
        bridge.CheckPermission("CAMERA", [&](bool value) { received = value; });
        EXPECT_FALSE(received.has_value());
        bridge.PermissionListener(answer);
        EXPECT_EQ(received, granted) << '"' << answer << '"';
    }
}

TEST_F(VxInterpreterTest, ReleaseDestroysTheBridgeAndDisconnectsApplicationConstants) {
    DesktopInterpreter& bridge = DesktopInterpreter::Instance();
    const std::string deviceId = bridge.GetDeviceID();
    EXPECT_EQ(ApplicationConstants::GetDeviceId(), deviceId);
    engine::Handle<engine::GameObject> object(bridge.GetGameObject());

    bridge.Release();
    Frame();
    EXPECT_FALSE(object);
    EXPECT_EQ(ApplicationConstants::GetDeviceId(), "");
    // The next use makes a new bridge with the same id.
    EXPECT_EQ(VxInterpreter::Instance().GetDeviceID(), deviceId);
    // The check above created another shared bridge, which is released here so that it is not left
    // to later tests.
    VxInterpreter::Instance().Release();
}

}  // namespace
