/*
 * Follows the choice of camera from the command-line argument through the parsed host options to
 * the service that is created. The first test fixes which angles are accepted and how bad ones are
 * reported; the second sets the options directly and checks the concrete type of the service.
 */
#include "CameraSetup.h"

#include "HostOptions.h"
#include "engine/camera/SyntheticCameraService.h"
#include "engine/camera/V4l2CameraService.h"

#include <gtest/gtest.h>

namespace {

// Without a value the angle is 0. An empty value and "90x" are both refused, so the whole text
// after the equals sign must be one of the angles. A refused argument leaves the angle unset.
TEST(CameraSetup, TheFakeCameraOptionTakesOneOfFourAngles) {
    struct Case {
        const char* argument;
        std::optional<int> angle;
        std::string error;
    };
    const Case cases[] = {
        {"--fake-camera", 0, ""},
        {"--fake-camera=90", 90, ""},
        {"--fake-camera=270", 270, ""},
        {"--fake-camera=45", std::nullopt, "bad value \"45\" for --fake-camera (expected a rotation angle of 0, 90, 180 or 270)"},
        {"--fake-camera=", std::nullopt, "bad value \"\" for --fake-camera (expected a rotation angle of 0, 90, 180 or 270)"},
        {"--fake-camera=90x", std::nullopt, "bad value \"90x\" for --fake-camera (expected a rotation angle of 0, 90, 180 or 270)"},
        {"--fake-cameras", std::nullopt, "unknown option \"--fake-cameras\""},
    };
    for (const Case& c : cases) {
        const HostOptionsResult parsed = ParseHostOptions({c.argument});
        EXPECT_EQ(parsed.error, c.error) << c.argument;
        EXPECT_EQ(parsed.options.fakeCameraAngle, c.angle) << c.argument;
    }
    EXPECT_NE(HostUsage("dalbo-phone").find("--fake-camera[=ANGLE]"), std::string::npos);
}

TEST(CameraSetup, TheOptionsChooseTheCameras) {
    HostOptions fake;
    fake.headless = true;
    fake.fakeCameraAngle = 180;
    // The fake camera is made even in a headless run, where otherwise there is none.
    const auto synthetic = MakeCameraService(fake);
    // The cast gives null for any other kind of service, so the assertion checks which one was
    // made.
    const auto* service = dynamic_cast<engine::SyntheticCameraService*>(synthetic.get());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->RotationAngle(), 180);
    EXPECT_EQ(synthetic->Devices(),
              (std::vector<engine::WebCamDevice>{{engine::SyntheticCameraService::kFrontCameraName, true}}));

    HostOptions windowed;
    EXPECT_NE(dynamic_cast<engine::V4l2CameraService*>(MakeCameraService(windowed).get()), nullptr);

    HostOptions headless;
    headless.headless = true;
    EXPECT_EQ(MakeCameraService(headless), nullptr) << "nothing is shown, so no camera is opened";
}

}  // namespace
