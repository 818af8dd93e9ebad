/*
 * Checks permission requests from the caller's question to its answer. PermissionCheck passes the
 * names to a PermissionBackend, keeps the answer that comes back, possibly from another thread,
 * and gives it to the caller's callback in the next engine frame. Some tests use a backend that
 * records requests and answers on command, others the real DesktopPermission with different camera
 * services and refusals. PermissionCheck and its backend factory are shared by the whole process,
 * so the fixture clears both after each test, and a new backend is used only once the old instance
 * has been destroyed.
 */
#include "platform/DesktopPermission.h"
#include "platform/PermissionCheck.h"

#include "engine/camera/SyntheticCameraService.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A device side that records what it was asked and answers only when the test says so.
class RecordingBackend : public PermissionBackend {
public:
    void Init() override { ++inits; }
    void CheckPermissions(const std::string& rationale, const std::vector<std::string>& permissions) override {
        // Only records the request. No answer follows until a test calls Answer(), which lets
        // tests choose the moment, the thread and the number of answers.
        asked.push_back({rationale, permissions});
    }
    void Answer(const ResultEventArgs& args) const { OnRequestResult(args); }

    struct Request {
        std::string rationale;
        std::vector<std::string> permissions;
    };
    int inits = 0;
    std::vector<Request> asked;
};

struct Answer {
    bool granted = false;
    std::vector<std::string> grantedNames;
    std::vector<std::string> deniedNames;
};

class PermissionCheckTest : public ::testing::Test {
protected:
    ~PermissionCheckTest() override {
        PermissionCheck::DestroyInstance();
        PermissionCheck::SetBackendFactory({});
    }
    // The PermissionCheck made with `backend` as its device side.
    PermissionCheck& MakeWith(std::unique_ptr<PermissionBackend> made) {
        // The factory refers to a local parameter and can hand over the backend only once, so it
        // is good only during this call. Instance() has to run it right here, which means no
        // PermissionCheck may exist yet when MakeWith() is called.
        PermissionCheck::SetBackendFactory([&made] { return std::move(made); });
        return PermissionCheck::Instance();
    }
    RecordingBackend& MakeRecording() {
        auto made = std::make_unique<RecordingBackend>();
        // The reference is taken before the pointer is moved away. Ownership passes to the
        // PermissionCheck, so the reference must not be used after DestroyInstance().
        RecordingBackend& backend = *made;
        MakeWith(std::move(made));
        return backend;
    }
    // Appends one entry per call, so the size of answers shows how often the caller was told.
    PermissionCheck::PermissionCallback Recorder() {
        return [this](bool granted, const std::vector<std::string>& grantedNames,
                      const std::vector<std::string>& deniedNames) {
            answers.push_back({granted, grantedNames, deniedNames});
        };
    }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.Frame();
    }

    engine::FakeClock clock;
    engine::Engine engine{clock};
    std::vector<Answer> answers;
};

using CamerasInstall = engine::PlatformInstall<&engine::PlatformServices::cameras>;

TEST_F(PermissionCheckTest, AsksForTheFourNamesInFullAndAnswersOnceOnTheNextFrame) {
    RecordingBackend& backend = MakeRecording();
    EXPECT_EQ(backend.inits, 1);
    PermissionCheck::Instance().InitPermissions("rationale", Recorder());
    ASSERT_EQ(backend.asked.size(), 1u);
    EXPECT_EQ(backend.asked[0].rationale, "rationale");
    EXPECT_THAT(backend.asked[0].permissions,
                ElementsAre("android.permission.READ_PHONE_STATE", "android.permission.READ_EXTERNAL_STORAGE",
                            "android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.CAMERA"));

    // The device side answers twice, from another thread: the caller hears the first, once,
    // on the main thread in the next frame.
    const ResultEventArgs refused{false, {"android.permission.READ_PHONE_STATE"}, {"android.permission.CAMERA"}};
    // The thread is joined before the checks, so both answers have arrived when answers is still
    // found empty. Only the frame delivers, not the answering thread.
    std::thread([&] {
        backend.Answer(refused);
        backend.Answer(ResultEventArgs{true, {}, {}});
    }).join();
    EXPECT_THAT(answers, IsEmpty());
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].granted);
    EXPECT_THAT(answers[0].deniedNames, ElementsAre("android.permission.CAMERA"));
    // The short name is enough here, although the answer carried the full one.
    EXPECT_TRUE(PermissionCheck::Instance().IsDenied("CAMERA"));
    // A second frame gives the second answer a chance to show up; the count must stay at one.
    Frame();
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PermissionCheckTest, NamesWithThePrefixAreSentUnchanged) {
    RecordingBackend& backend = MakeRecording();
    // "CAMERA" gets the prefix "android.permission.", while a name that already has it does not
    // get it twice.
    PermissionCheck::Instance().CheckPermissions("r", {"CAMERA", "android.permission.RECORD_AUDIO"}, Recorder());
    ASSERT_EQ(backend.asked.size(), 1u);
    EXPECT_THAT(backend.asked[0].permissions, ElementsAre("android.permission.CAMERA", "android.permission.RECORD_AUDIO"));
}

TEST_F(PermissionCheckTest, WithNothingToAskOrNobodyToAskTheAnswerIsAGrantOnTheNextFrame) {
    RecordingBackend& backend = MakeRecording();
    // An empty list does not reach the backend at all, yet the answer still waits for a frame, so
    // callers see the same order of events in every case.
    PermissionCheck::Instance().CheckPermissions("r", {}, Recorder());
    EXPECT_THAT(backend.asked, IsEmpty());
    EXPECT_THAT(answers, IsEmpty()) << "never within the caller's own call";
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].granted);

    PermissionCheck::DestroyInstance();
    // With an empty factory the next PermissionCheck has no backend, and the request is answered
    // as granted with no denied names.
    PermissionCheck::SetBackendFactory({});
    PermissionCheck::Instance().InitPermissions("r", Recorder());
    Frame();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[1].granted);
    EXPECT_THAT(answers[1].deniedNames, IsEmpty());
}

TEST_F(PermissionCheckTest, ANewRequestReplacesThePendingAnswer) {
    RecordingBackend& backend = MakeRecording();
    int firstHeard = 0;
    // Replaced by the next request before any answer comes, so this callback is not called, not
    // even with a refusal.
    PermissionCheck::Instance().InitPermissions("r", [&](bool, const auto&, const auto&) { ++firstHeard; });
    PermissionCheck::Instance().InitPermissions("r", Recorder());
    backend.Answer(ResultEventArgs{true, {}, {}});
    Frame();
    EXPECT_EQ(firstHeard, 0);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PermissionCheckTest, AnAnswerAfterThePermissionCheckIsGoneIsDropped) {
    RecordingBackend& backend = MakeRecording();
    PermissionCheck::Instance().InitPermissions("r", Recorder());
    // The answer is already waiting for the next frame when the PermissionCheck is destroyed. It
    // must be dropped then, because the object that would deliver it is gone.
    backend.Answer(ResultEventArgs{true, {}, {}});
    PermissionCheck::DestroyInstance();
    Frame();
    EXPECT_THAT(answers, IsEmpty());
}

TEST_F(PermissionCheckTest, TheDesktopGrantsWhatTheMachineHasAndRefusesWhatItWasToldTo) {
    struct Case {
        const char* name;
        bool camera;
        std::vector<std::string> refused;
        bool granted;
        std::vector<std::string> denied;
    };
    const std::string camera = "android.permission.CAMERA";
    const std::string phone = "android.permission.READ_PHONE_STATE";
    // The camera needs both a service and no refusal; the other names are granted unless refused.
    // Refusals may be given by short or full name: "CAMERA" and the full phone name both take
    // effect, and the answer uses full names in either case.
    const Case cases[] = {
        {"a camera and no refusal", true, {}, true, {}},
        {"no camera service", false, {}, false, {camera}},
        {"the camera refused", true, {"CAMERA"}, false, {camera}},
        {"the phone state refused by its full name", true, {phone}, false, {phone}},
    };
    engine::SyntheticCameraService cameras;
    for (const Case& c : cases) {
        const CamerasInstall installed(c.camera ? &cameras : nullptr);
        answers.clear();
        // Without this the instance of the previous case would stay in use and the refusals of
        // this case would not reach it.
        PermissionCheck::DestroyInstance();
        MakeWith(std::make_unique<DesktopPermission>(c.refused));
        PermissionCheck::Instance().InitPermissions("r", Recorder());
        EXPECT_THAT(answers, IsEmpty()) << c.name;
        Frame();
        ASSERT_EQ(answers.size(), 1u) << c.name;
        EXPECT_EQ(answers[0].granted, c.granted) << c.name;
        EXPECT_EQ(answers[0].deniedNames, c.denied) << c.name;
        // Each of the four names asked for ends up in one of the two lists: with the camera
        // denied, three granted and one denied.
        EXPECT_EQ(answers[0].grantedNames.size() + answers[0].deniedNames.size(), 4u) << c.name;
    }
}

TEST_F(PermissionCheckTest, AMachineWhoseCameraServiceHasNoCameraRefusesTheCamera) {
    // The service exists but lists no devices. Checking only that a service is installed would
    // grant the camera here.
    engine::SyntheticCameraService none(std::vector<engine::WebCamDevice>{}, 0);
    const CamerasInstall installed(&none);
    MakeWith(std::make_unique<DesktopPermission>(std::vector<std::string>{}));
    PermissionCheck::Instance().InitPermissions("r", Recorder());
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_THAT(answers[0].deniedNames, ElementsAre("android.permission.CAMERA"));
}

}  // namespace
