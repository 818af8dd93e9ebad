// Android notifications against the stand-in notification library: the receiver's calls with
// their argument values and types, the action objects, a tap reaching "MainCanvas", and the
// failures.
#include "TestJvm.h"

#include "reserve/AndroidLocalNotification.h"
#include "reserve/LocalNotificationManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dalbo::test {
namespace {

using ::testing::ElementsAre;
using VxLocalNotification::AndroidLocalNotification;
using VxLocalNotification::LocalNotificationAction;
using VxLocalNotification::NotificationParams;

constexpr const char* kAction = "com.brelin.lib.localNotification.NotificationAction";

// A request with a repeat, days and a colour filled in. Fields left unset keep their defaults,
// which lets the tests see how those are passed on too.
NotificationParams Params() {
    NotificationParams params;
    params.Id = 41;
    params.Channel = "com.example.dalbophone";
    params.BundleName = "com.example.dalbophone";
    params.Delay = 5'700'000;
    params.Repeat = 86'400'000;
    params.Title = "달보와 놀자";
    params.Message = "달보에게 전화가 왔어요!";
    params.Ticker = "달보와 놀자";
    params.Days = {"Monday", "Friday"};
    params.Vibrate = false;
    params.BgColor = {0.0f, 0.0f, 255.0f, 1.0f};
    params.TimeInfo = "19,35";
    return params;
}

// The first field is the argument the tap delivers. The last two name the receiving object and its
// operation, so they must match the GameObject and the registration used below.
const LocalNotificationAction kCall{"dalbo_0007", "달보와 놀자", true, "MainCanvas", "RequestCall"};

// Stands for the main screen: receives the tap.
class TapTarget : public engine::Component {
public:
    void RequestCall(const std::string& contentsId) { calls.push_back(contentsId); }
    std::vector<std::string> calls;
};
// Messages find the method through this registration, by the text "RequestCall"; the C++ method
// name alone would not be enough. Being at namespace scope, it is in place before the tests run.
const engine::ComponentRegistration<TapTarget> kTapTarget("NotificationTapTarget", [](auto& type) {
    type.Operation("RequestCall", &TapTarget::RequestCall);
});

class AndroidLocalNotificationTest : public JvmTest {
protected:
    engine::LogCapture log;
};

TEST_F(AndroidLocalNotificationTest, ApplyHandsTheRequestToTheReceiverWithTypedArguments) {
    AndroidLocalNotification notifications(&bridge);
    ASSERT_TRUE(notifications.ApplyNotification(Params(), {kCall}));
    // Each entry shows the Java type as well as the value. The delay and repeat go as longs, the
    // flags as ints (Vibrate false is the int:0), and the colour with blue 255 as 0x0000FF,
    // without its alpha.
    EXPECT_THAT(TakeCalls(),
                ElementsAre("setNotification(String:com.example.dalbophone, int:41, String:달보와 놀자, String:달보에게 전화가 "
                            "왔어요!, String:달보와 놀자, long:5700000, long:86400000, ArrayList:[Monday, Friday], int:1, int:0, "
                            "int:1, int:0x0000FF, String:, String:, String:com.example.dalbophone, String:19,35, "
                            "ArrayList:[Action(dalbo_0007,달보와 놀자,true,MainCanvas,RequestCall)])"));
}

TEST_F(AndroidLocalNotificationTest, NoDaysAndNoActionsGoAsNull) {
    AndroidLocalNotification notifications(&bridge);
    NotificationParams once = Params();
    once.Days.clear();
    once.Repeat = 0;
    ASSERT_TRUE(notifications.ApplyNotification(once, {}));
    const std::vector<std::string> calls = TakeCalls();
    // Stops the test here if nothing was recorded, since calls[0] would then be out of range.
    ASSERT_EQ(calls.size(), 1u);
    // The match spans the repeat, the days and the flag after them, which ties the null to the
    // days argument; the check after it finds the null of the actions at the end of the call.
    EXPECT_THAT(calls[0], ::testing::HasSubstr("long:0, ArrayList:null, int:1"));
    EXPECT_THAT(calls[0], ::testing::EndsWith("ArrayList:null)"));
}

TEST_F(AndroidLocalNotificationTest, ATappedNotificationReachesTheNamedObjectInALaterFrame) {
    // The object must carry the name given in kCall, as the tap is delivered by name.
    TapTarget& mainCanvas = engine::GameObject::Create("MainCanvas").AddComponent<TapTarget>();
    AndroidLocalNotification notifications(&bridge);
    ASSERT_TRUE(notifications.ApplyNotification(Params(), {kCall}));
    // The tap is given no identifier here, so the "dalbo_0007" that arrives can only come from the
    // request applied just before.
    ASSERT_TRUE(bridge.CallStatic("com.brelin.lib.localNotification.NotificationBroadcastReceiver", "tap"));
    // Nothing may run inside the Java call itself; the message waits for the next frame.
    EXPECT_TRUE(mainCanvas.calls.empty());
    Step();
    EXPECT_THAT(mainCanvas.calls, ElementsAre("dalbo_0007"));
}

TEST_F(AndroidLocalNotificationTest, RemoveAndReleaseCallTheReceiver) {
    // Through the manager, which picks the Android implementation when the bridge is present.
    VxLocalNotification::NotificationData reservation;
    // Only the id is filled in: removal needs nothing else from the reservation.
    reservation._id = 41;
    EXPECT_TRUE(VxLocalNotification::LocalNotificationManager::Instance().RemoveNotification(reservation));
    VxLocalNotification::LocalNotificationManager::Instance().Release();
    // Destroyed before the calls are taken, so the list also shows that this adds no second
    // clearing after Release().
    VxLocalNotification::LocalNotificationManager::DestroyInstance();
    EXPECT_THAT(TakeCalls(), ElementsAre("removeNotification(int:41)", "clearShowingNotifications()"));
}

TEST_F(AndroidLocalNotificationTest, AnActionThatCannotBeFilledInStopsTheRequest) {
    AndroidLocalNotification notifications(&bridge);
    const engine::java::Object action = bridge.FindClass(kAction);
    // Makes setTitle throw while the action object is being filled in, which happens before the
    // receiver is called.
    ASSERT_TRUE(bridge.CallStatic(action, "setFailSetTitleWith", "no titles today"));
    // An EXPECT and not an ASSERT: the test has to go on to the next line even when this fails.
    EXPECT_FALSE(notifications.ApplyNotification(Params(), {kCall}));
    // The setting is static on the Java class and outlives this test's objects; left in place, it
    // would make later requests with an action fail.
    bridge.CallStatic(action, "setFailSetTitleWith", nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Java exception in com.brelin.lib.localNotification.NotificationAction."
                                                      "setTitle: java.lang.IllegalArgumentException: no titles today"));
    EXPECT_THAT(TakeCalls(), ElementsAre());  // nothing scheduled
}

TEST_F(AndroidLocalNotificationTest, WithoutTheReceiverNothingIsScheduled) {
    // A null bridge stands for a device without the library. Both requests answer false and
    // Release() simply returns, so callers need no check of their own.
    AndroidLocalNotification notifications(nullptr);
    EXPECT_FALSE(notifications.ApplyNotification(Params(), {kCall}));
    EXPECT_FALSE(notifications.RemoveNotification(41));
    notifications.Release();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NotificationBroadcastReceiver is not available"));
    EXPECT_THAT(TakeCalls(), ElementsAre());
}

}  // namespace
}  // namespace dalbo::test
