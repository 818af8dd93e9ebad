// The Android platform bridge against the stand-in activity and framework classes: the
// activity's methods, the device id, toasts on the UI thread, the media scan, the native
// side's messages, and the fallbacks without an activity.
#include "TestJvm.h"

#include "core/ApplicationConstants.h"
#include "platform/AOSInterpreter.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace dalbo::test {
namespace {

using ::testing::ElementsAre;

constexpr const char* kActivity = "dalbo.test.TestActivity";

// Gives each test a bridge bound to an activity of its choosing, with the log captured from before
// the bridge is made.
class AOSInterpreterTest : public JvmTest {
protected:
    // The activity of the next bridge made: opened from a reserved call of `contentsId`, or
    // none when contentsId is null.
    AOSInterpreter& Make(bool isCall, const char* contentsId) {
        // The activity has to be installed before Instance() is called below, since the bridge is
        // to be made with it in place. An empty contentsId still installs an activity; only a null
        // pointer asks for none.
        if (contentsId) bridge.CallStatic(kActivity, "install", isCall, contentsId);
        else bridge.CallStatic(kActivity, "install", isCall, nullptr);
        // The cast is unchecked: it relies on Instance() choosing the Android implementation in
        // this fixture.
        AOSInterpreter& made = static_cast<AOSInterpreter&>(VxInterpreter::Instance());
        // Throws away the calls recorded while the bridge was being made, so that a test's
        // expected list holds only the calls it makes itself.
        TakeCalls();
        return made;
    }

    engine::LogCapture log;
};

TEST_F(AOSInterpreterTest, TheActivityGivesTheLaunchContextOfAReservedCall) {
    AOSInterpreter& android = Make(true, "dalbo_0003");
    EXPECT_TRUE(log.Contains("AOSInterpreter Instance!!!"));
    EXPECT_TRUE(android.IsCall());
    EXPECT_EQ(android.GetContentsId(), "dalbo_0003");
    // The C++ call takes the flag first and the text second, while the Java method takes them the
    // other way round, as the expected list shows.
    android.ShowSpinner(true, "잠시만요");
    // The value does not fit in 32 bits, so a size narrowed to an int on its way from Java would
    // fail here.
    EXPECT_EQ(android.GetAvailableInternalMemorySize(), 123456789012);
    EXPECT_THAT(TakeCalls(), ElementsAre("Activity.isCall()", "Activity.getContentsId()",
                                         "Activity.showSpinner(String:잠시만요, boolean:true)",
                                         "Activity.getAvailableInternalMemorySize()"));
    // Asked after TakeCalls, so the list above says nothing of how this path is found.
    EXPECT_EQ(android.GetSharedLocationPath(), "/storage/emulated/0/");
}

TEST_F(AOSInterpreterTest, TheDeviceIdIsTheSecureAndroidIdAndReachesApplicationConstants) {
    AOSInterpreter& android = Make(false, "");
    EXPECT_EQ(android.GetDeviceID(), "8af3c2d1e5b7a904");
    // The id takes two steps: the activity gives its content resolver, which is then handed to the
    // secure settings with the key android_id.
    EXPECT_THAT(TakeCalls(), ElementsAre("Activity.getContentResolver()",
                                         "Settings$Secure.getString(ContentResolver, String:android_id)"));
    EXPECT_EQ(ApplicationConstants::GetDeviceId(), "8af3c2d1e5b7a904");
}

TEST_F(AOSInterpreterTest, ToastsKeepTheirLengthAndAreShownOnTheUiThread) {
    AOSInterpreter& android = Make(false, "");
    android.ShowToast("다운로드를 시작해요");
    android.ShowToast("길게", VxInterpreter::kToastLong);
    // A length that is neither short nor long falls back to short: 7 is shown as 0. The first
    // toast, given no length, is short too.
    android.ShowToast("모르는 길이", 7);
    EXPECT_THAT(TakeCalls(), ElementsAre("Toast.show(다운로드를 시작해요, 0) on ui", "Toast.show(길게, 1) on ui",
                                         "Toast.show(모르는 길이, 0) on ui"));
}

TEST_F(AOSInterpreterTest, APictureIsHandedToTheMediaScanner) {
    AOSInterpreter& android = Make(false, "");
    android.TakeAPicture("/storage/emulated/0/DCIM/dalbo.png");
    // The plain path becomes a file URI; the third slash is the path's own leading one.
    EXPECT_THAT(TakeCalls(), ElementsAre("Activity.sendBroadcast(Intent(android.intent.action.MEDIA_SCANNER_SCAN_FILE, "
                                         "file:///storage/emulated/0/DCIM/dalbo.png))"));
}

TEST_F(AOSInterpreterTest, TheNativeSidesMessagesReachTheBridgeInALaterFrame) {
    AOSInterpreter& android = Make(false, "");
    std::vector<std::string> opened;
    // Both handlers capture locals by reference, so they must not be called after this test has
    // ended.
    android.SetURLOpenedEvent([&](const std::string& url) { opened.push_back(url); });
    bool answered = false;
    bool granted = false;
    android.CheckPermission("CAMERA", [&](bool value) {
        answered = true;
        granted = value;
    });
    EXPECT_TRUE(answered && granted);  // the base answers at once

    bridge.CallStatic(kActivity, "openUrl", "dalbo://call/7");
    // The message is only queued when Java sends it; the handler runs in the frame that Step()
    // makes.
    EXPECT_TRUE(opened.empty());
    Step();
    EXPECT_THAT(opened, ElementsAre("dalbo://call/7"));
    EXPECT_TRUE(log.Contains("URLOpened: dalbo://call/7, false"));

    // The native side's answer message then finds nothing pending: dropped, without error.
    bridge.CallStatic(kActivity, "permissionAnswer", "GRANTED");
    // Without this frame the queued answer would not have been handled yet, and the check below
    // would hold for the wrong reason.
    Step();
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "PermissionListener"));
}

TEST_F(AOSInterpreterTest, WithoutActivityTheCallsLogAndAnswerTheirFallbacks) {
    AOSInterpreter& android = Make(true, nullptr);
    // The activity was asked for with isCall true, but with none installed there is nobody to ask,
    // so the answer is false.
    EXPECT_FALSE(android.IsCall());
    EXPECT_EQ(android.GetContentsId(), "");
    // The fallback is the largest possible size rather than 0, so a comparison with the space a
    // download needs does not fail for lack of an answer.
    EXPECT_EQ(android.GetAvailableInternalMemorySize(), std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "javaActivity is null."));
    android.ShowSpinner(true, "x");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "javaActivity is null. method: showSpinner"));
    EXPECT_FALSE(android.SafeStaticCall("getAvailableInternalMemorySize"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "javaActivity is null. method: getAvailableInternalMemorySize"));
    android.ShowToast("x");
    EXPECT_EQ(android.GetDeviceID(), "");
    // The toast and the device id have no activity to work with either: neither reaches Java, and
    // the id comes back empty.
    EXPECT_THAT(TakeCalls(), ElementsAre());
}

TEST_F(AOSInterpreterTest, SafeCallsReachTheActivityByName) {
    AOSInterpreter& android = Make(false, "");
    // SafeCall passes its arguments on in the order given, so here the text comes first, as the
    // Java method wants it. The result tells whether the call was made.
    EXPECT_TRUE(android.SafeCall("showSpinner", "hi", false));
    EXPECT_TRUE(android.SafeStaticCall("getAvailableInternalMemorySize"));
    // An unknown name is an ordinary failure: it returns false, logs the class and the signature
    // looked for, and leaves no entry in the recorded calls.
    EXPECT_FALSE(android.SafeCall("noSuchMethod"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "class dalbo.test.TestActivity has no public method noSuchMethod()"));
    EXPECT_THAT(TakeCalls(), ElementsAre("Activity.showSpinner(String:hi, boolean:false)",
                                         "Activity.getAvailableInternalMemorySize()"));
}

}  // namespace
}  // namespace dalbo::test
