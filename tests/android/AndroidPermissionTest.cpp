// Android permissions against the stand-in permission component: the prefixed names it is
// asked for, its answers in both forms from a Java thread reaching the caller once on the main
// thread, and the component missing.
#include "TestJvm.h"

#include "platform/AndroidPermission.h"
#include "platform/PermissionCheck.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace dalbo::test {
namespace {

using ::testing::ElementsAre;

// Class name handed to the bridge. Its static answer method stands for the user's reply: the
// overall result, the granted names, the denied names, and whether the reply travels in the
// data-object form.
constexpr const char* kComponent = "com.brelin.lib.PermissionCheck";

class AndroidPermissionTest : public JvmTest {
protected:
    // This body runs before the members and the JvmTest base are destroyed, so the singleton goes
    // while the bridge is still installed. The next test then builds its own, which is why a
    // constructor call can be expected below.
    ~AndroidPermissionTest() override { PermissionCheck::DestroyInstance(); }

    // Flattens one answer into one string, so that a single comparison covers the flag and both
    // lists: false with A granted and B denied becomes "false [A] [B]". The callback captures this
    // and must not outlive the fixture.
    PermissionCheck::PermissionCallback Recorder() {
        return [this](bool granted, const std::vector<std::string>& yes, const std::vector<std::string>& no) {
            answers.push_back(fmt::format("{} [{}] [{}]", granted, fmt::join(yes, ","), fmt::join(no, ",")));
            threads.push_back(std::this_thread::get_id());
        };
    }

    std::vector<std::string> answers;
    std::vector<std::thread::id> threads;
    engine::LogCapture log;
};

TEST_F(AndroidPermissionTest, TheApplicationsPermissionsAreAskedWithTheirPrefix) {
    PermissionCheck::Instance().InitPermissions("사진을 찍으려면 카메라가 필요해요", Recorder());
    EXPECT_THAT(TakeCalls(), ElementsAre("PermissionCheck()", "PermissionCheck.Init(PermissionResultListener)",
                                         "PermissionCheck.checkPermissions(String:사진을 찍으려면 카메라가 필요해요, "
                                         "String[]:android.permission.READ_PHONE_STATE,android.permission.READ_EXTERNAL_"
                                         "STORAGE,android.permission.WRITE_EXTERNAL_STORAGE,android.permission.CAMERA)"));
    // Only the bare name gains the prefix; the name that already has it passes unchanged. Neither
    // the constructor nor Init shows up again, because the component was set up by the first
    // request.
    PermissionCheck::Instance().CheckPermissions("r", {"CAMERA", "android.permission.RECORD_AUDIO"}, Recorder());
    EXPECT_THAT(TakeCalls(),
                ElementsAre("PermissionCheck.checkPermissions(String:r, String[]:android.permission.CAMERA,android.permission.RECORD_AUDIO)"));
}

TEST_F(AndroidPermissionTest, AnAnswerInEitherFormReachesTheCallerOnceOnTheMainThread) {
    const std::vector<std::string> granted = {"android.permission.READ_PHONE_STATE"};
    const std::vector<std::string> denied = {"android.permission.CAMERA"};
    for (const bool dataForm : {false, true}) {
        SCOPED_TRACE(dataForm ? "data-object form" : "plain form");
        answers.clear();
        threads.clear();
        PermissionCheck::Instance().CheckPermissions("r", {"READ_PHONE_STATE", "CAMERA"}, Recorder());
        ASSERT_TRUE(bridge.CallStatic(kComponent, "answer", false, granted, denied, dataForm));
        ASSERT_TRUE(bridge.CallStatic(kComponent, "answer", true, granted, denied, dataForm));  // a second: dropped
        // The reply is queued rather than delivered on the spot; the callback runs in Step, on the
        // thread that runs the test.
        EXPECT_TRUE(answers.empty());
        Step();
        EXPECT_THAT(answers, ElementsAre("false [android.permission.READ_PHONE_STATE] [android.permission.CAMERA]"));
        EXPECT_THAT(threads, ElementsAre(std::this_thread::get_id()));
    }
    // No lists (null arrays) arrive as empty ones.
    answers.clear();
    PermissionCheck::Instance().CheckPermissions("r", {"CAMERA"}, Recorder());
    ASSERT_TRUE(bridge.CallStatic(kComponent, "answer", true, nullptr, nullptr, true));
    Step();
    EXPECT_THAT(answers, ElementsAre("true [] []"));
    EXPECT_TRUE(log.Contains("OnRequestResult _grantedOrDenined: true"));
}

TEST_F(AndroidPermissionTest, WithoutTheComponentEveryCallIsLoggedAndNoAnswerComes) {
    // The Java service is null only while the object is constructed. The install ends before Init
    // and CheckPermissions run, so the errors below belong to an object that was built without a
    // bridge.
    std::optional<engine::PlatformInstall<&engine::PlatformServices::java>> noBridge(std::in_place, nullptr);
    AndroidPermission permission;
    noBridge.reset();
    permission.Init();
    permission.CheckPermissions("r", {"android.permission.CAMERA"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AndroidPermission is not created."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AndroidPermission is not created. you check is a call 'Init' method"));
    EXPECT_THAT(TakeCalls(), ElementsAre());
}

}  // namespace
}  // namespace dalbo::test
