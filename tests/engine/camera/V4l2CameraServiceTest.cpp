#include "engine/camera/V4l2CameraService.h"

#include "support/TempDirectory.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

TEST(V4l2CameraService, AFolderWithoutCaptureDevicesHasNoCameras) {
    TempDirectory folder;
    EXPECT_TRUE(V4l2CameraService(folder.Path()).Devices().empty());

    // Files that only look like devices, and names that are not video devices.
    WriteFile(folder / "video0", "not a device");
    std::filesystem::create_directory(folder / "video1");
    WriteFile(folder / "videoX", "");
    WriteFile(folder / "null", "");
    EXPECT_TRUE(V4l2CameraService(folder.Path()).Devices().empty());
    EXPECT_TRUE(V4l2CameraService(folder / "missing").Devices().empty());

    std::string error;
    EXPECT_EQ(V4l2CameraService(folder.Path()).Open("video0", {}, error), nullptr);
    EXPECT_NE(error.find("no camera of that name"), std::string::npos) << error;
}

// On a machine with a camera: it is listed as front-facing and streams. Nothing waits for a
// picture (that would need the wall clock); starting and stopping must succeed.
TEST(V4l2CameraService, TheMachinesCamerasOpenAndStream) {
    V4l2CameraService service;
    const std::vector<WebCamDevice> devices = service.Devices();
    if (devices.empty()) GTEST_SKIP() << "no Video4Linux camera on this machine";
    for (const WebCamDevice& device : devices) {
        EXPECT_FALSE(device.name.empty());
        EXPECT_TRUE(device.isFrontFacing) << device.name;
    }
    std::string error;
    std::unique_ptr<CameraCapture> capture = service.Open(devices.front().name, {320, 240, 15}, error);
    if (!capture) GTEST_SKIP() << devices.front().name << " cannot be opened now: " << error;
    EXPECT_EQ(capture->VideoRotationAngle(), 0);
    ASSERT_TRUE(capture->Start(error)) << error;
    Texture texture(0, 0);
    capture->TakeFrame(texture, 0);
    capture->Stop();
    ASSERT_TRUE(capture->Start(error)) << "a stopped capture starts again: " << error;
    capture->Stop();
    EXPECT_EQ(capture->Failure(), "");
}

}  // namespace
}  // namespace engine
