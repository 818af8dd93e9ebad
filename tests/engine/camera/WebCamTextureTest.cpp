/*
 * Drives WebCamTexture through play, pause, stop, failure and destruction, with test camera
 * services installed in place of the platform's. The fixture's SyntheticCameraService delivers
 * numbered test patterns, so a test can draw picture n itself and compare every pixel. Two small
 * services defined here add a capture that fails after its first picture and one that records its
 * release. Play opens the camera and the stepped frames bring the pictures, so a test calls Play,
 * then Step, then looks at the texture.
 */
#include "engine/camera/WebCamTexture.h"

#include "support/EngineFixture.h"
#include "camera/TestPattern.h"
#include "core/EngineState.h"
#include "engine/camera/SyntheticCameraService.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace engine::test {
namespace {

using CamerasInstall = PlatformInstall<&PlatformServices::cameras>;

class WebCamTextureTest : public EngineTest {
protected:
    WebCamTextureTest() { Install(0); }

    // Puts in a new synthetic service whose sensor is turned by the given angle. The old
    // installation goes first because it points at the service that emplace destroys. A texture
    // still playing from the old service must be gone by then as well.
    void Install(int angle) {
        installed.reset();
        cameras.emplace(angle);
        installed.emplace(&*cameras);
    }
    // The test pattern a capture of this size and rate shows as its picture number `n`.
    static std::vector<std::uint8_t> Picture(std::int64_t n, int fps, int width, int height) {
        // Drawn upright, so it matches a texture only when the camera's angle is 0, as the fixture
        // sets it.
        std::vector<std::uint8_t> rgba;
        DrawTestPattern(n, fps, width, height, rgba);
        return rgba;
    }

    std::optional<SyntheticCameraService> cameras;
    // Declared after the service so that it is destroyed before it: the installation holds a
    // pointer to the service.
    std::optional<CamerasInstall> installed;
};

TEST_F(WebCamTextureTest, DevicesAreThoseOfTheInstalledService) {
    EXPECT_EQ(WebCamTexture::devices(), (std::vector<WebCamDevice>{{SyntheticCameraService::kFrontCameraName, true}}));

    SyntheticCameraService mixed({{"Back", false}, {"Front", true}}, 0);
    {
        const CamerasInstall installedMixed(&mixed);
        EXPECT_EQ(WebCamTexture::devices(), (std::vector<WebCamDevice>{{"Back", false}, {"Front", true}}));
    }
    // Installing null stands for a platform without cameras, which gives an empty list and no
    // failure.
    const CamerasInstall none(nullptr);
    EXPECT_TRUE(WebCamTexture::devices().empty());
}

TEST_F(WebCamTextureTest, PlayingPutsTheNextPictureIntoTheTextureEachFrame) {
    WebCamTexture texture(SyntheticCameraService::kFrontCameraName, 64, 48, 10);
    // The texture has the requested size before Play has opened any camera.
    EXPECT_EQ(texture.Width(), 64);
    EXPECT_EQ(texture.Height(), 48);
    EXPECT_EQ(texture.PixelAt(5, 5), 0x000000FFu) << "black until the first picture";
    EXPECT_FALSE(texture.isPlaying());

    texture.Play();
    EXPECT_TRUE(texture.isPlaying());
    // At 10 pictures a second a step of 0.1 s is one picture period, so each frame brings the next
    // picture, counted from 0.
    for (int n = 0; n < 3; ++n) {
        const std::uint64_t before = texture.Version();
        Step(0.1);
        EXPECT_TRUE(texture.didUpdateThisFrame()) << n;
        EXPECT_GT(texture.Version(), before) << n;
        EXPECT_EQ(texture.Pixels(), Picture(n, 10, 64, 48)) << "picture " << n;
    }
    // Without this, a pattern that never changed would pass the comparisons above.
    EXPECT_NE(Picture(0, 10, 64, 48), Picture(1, 10, 64, 48)) << "the pictures move";
}

TEST_F(WebCamTextureTest, PicturesComeAtTheRequestedRateAtMostOnceAFrame) {
    WebCamTexture texture({}, 32, 32, 10);
    texture.Play();
    std::vector<bool> updated;
    // A picture is due every 0.1 s and a frame lasts 0.05 s. The first frame brings a picture at
    // once, then every second frame does.
    for (int frame = 0; frame < 6; ++frame) {
        Step(0.05);
        updated.push_back(texture.didUpdateThisFrame());
    }
    EXPECT_EQ(updated, (std::vector<bool>{true, false, true, false, true, false}));

    Step(1.0);  // a long frame still brings one picture, and the rate goes on from there
    EXPECT_TRUE(texture.didUpdateThisFrame());
    Step(0.05);
    EXPECT_FALSE(texture.didUpdateThisFrame());
}

TEST_F(WebCamTextureTest, PauseKeepsTheLastPictureAndTheCameraPlayGoesOn) {
    WebCamTexture texture({}, 32, 24, 10);
    texture.Play();
    // Two frames bring pictures 0 and 1, so the pause must hold picture 1 and the next one after
    // it is picture 2.
    Steps(2);
    texture.Pause();
    EXPECT_FALSE(texture.isPlaying());
    const std::uint64_t paused = texture.Version();
    Steps(3);
    EXPECT_FALSE(texture.didUpdateThisFrame());
    EXPECT_EQ(texture.Version(), paused);
    EXPECT_EQ(texture.Pixels(), Picture(1, 10, 32, 24));

    texture.Play();
    Step();
    EXPECT_TRUE(texture.didUpdateThisFrame());
    EXPECT_EQ(texture.Pixels(), Picture(2, 10, 32, 24)) << "numbered on across the pause";
    EXPECT_EQ(cameras->OpenCount(), 1) << "a pause keeps the camera open";

    texture.Stop();
    EXPECT_FALSE(texture.isPlaying());
    EXPECT_EQ(texture.videoRotationAngle(), 0) << "the camera is released";
    // Unlike a pause, Stop gave the camera back, so this Play opens it a second time.
    texture.Play();
    EXPECT_EQ(cameras->OpenCount(), 2);
}

TEST_F(WebCamTextureTest, ThePictureHasTheSensorsOrientationForTheReportedAngle) {
    struct Case {
        int angle;
        int width, height;
    };
    // The request is 40 x 30 in every round. A sensor turned by 90 or 270 degrees delivers its
    // picture lying on its side, so width and height come out swapped as 30 x 40. Each round's
    // texture is destroyed before the next Install replaces the service it used.
    for (const Case c : {Case{0, 40, 30}, Case{90, 30, 40}, Case{180, 40, 30}, Case{270, 30, 40}}) {
        Install(c.angle);
        WebCamTexture texture({}, 40, 30);
        texture.Play();
        Step();
        EXPECT_EQ(texture.videoRotationAngle(), c.angle);
        EXPECT_EQ(texture.Width(), c.width) << c.angle;
        EXPECT_EQ(texture.Height(), c.height) << c.angle;
    }
}

TEST_F(WebCamTextureTest, ACameraThatCannotPlayIsLoggedAndDoesNotPlay) {
    struct Case {
        const char* name;
        const char* deviceName;
        std::string openError;
        // A part of the message is enough: the second case leaves out the camera's name.
        const char* logged;
    };
    const Case cases[] = {
        {"unknown name", "Nobody's camera", "", "Camera \"Nobody's camera\" could not be opened: there is no camera of that name"},
        {"camera in use", SyntheticCameraService::kFrontCameraName, "the device is busy",
         "could not be opened: the device is busy"},
    };
    for (const Case& c : cases) {
        // Set in every round, so that one case's error does not carry over into another.
        cameras->openError = c.openError;
        LogCapture capture;
        WebCamTexture texture(c.deviceName);
        texture.Play();
        EXPECT_FALSE(texture.isPlaying()) << c.name;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged)) << c.name;
        Step();
        EXPECT_FALSE(texture.didUpdateThisFrame()) << c.name;
    }

    // The synthetic service still exists, but Play finds none installed and has a message of its
    // own for that.
    const CamerasInstall none(nullptr);
    LogCapture capture;
    WebCamTexture texture;
    texture.Play();
    EXPECT_FALSE(texture.isPlaying());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no camera service"));
}

// A camera whose capture ends by itself after its first picture, as an unplugged one does.
class UnpluggedCameras final : public CameraService {
public:
    std::vector<WebCamDevice> Devices() override { return {{"USB camera", true}}; }
    // Accepts any name and request and never fails, so what the test sees comes from the capture
    // alone.
    std::unique_ptr<CameraCapture> Open(const std::string&, const CaptureRequest&, std::string&) override {
        class Capture final : public CameraCapture {
        public:
            bool Start(std::string&) override { return true; }
            void Stop() override {}
            bool TakeFrame(Texture& texture, double) override {
                texture.Resize(2, 2);
                // From here on Failure has a text, although this call still returns true. The
                // picture and the failure thus fall into the same frame, and the texture has to
                // take the first before it acts on the second.
                taken = true;
                return true;
            }
            std::string Failure() const override { return taken ? "the camera went away" : ""; }
            int VideoRotationAngle() const override { return 0; }
            bool taken = false;
        };
        return std::make_unique<Capture>();
    }
};

TEST_F(WebCamTextureTest, ACameraThatGoesAwayWhilePlayingStopsWithAnError) {
    UnpluggedCameras unplugged;
    const CamerasInstall installedUnplugged(&unplugged);
    WebCamTexture texture;
    texture.Play();
    // Starts after Play, so the error it finds was logged by the frame and not by the opening.
    LogCapture capture;
    Step();
    EXPECT_TRUE(texture.didUpdateThisFrame()) << "the last picture still arrives";
    EXPECT_FALSE(texture.isPlaying());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Camera \"USB camera\" stopped: the camera went away"));
    const std::uint64_t version = texture.Version();
    // The fake would hand out a picture again if asked, so an unchanged version shows that the
    // texture no longer asks.
    Step();
    EXPECT_EQ(texture.Version(), version);
}

TEST_F(WebCamTextureTest, WithoutANameTheFirstCameraIsTakenAndDefaultsFillTheRequest) {
    // The first camera is the one that does not face front, so the choice goes by position in the
    // list and not by facing.
    SyntheticCameraService two({{"First", false}, {"Second", true}}, 0);
    const CamerasInstall installedTwo(&two);
    WebCamTexture texture;
    EXPECT_EQ(texture.requestedWidth(), WebCamTexture::kDefaultWidth);
    EXPECT_EQ(texture.requestedHeight(), WebCamTexture::kDefaultHeight);
    EXPECT_EQ(texture.requestedFPS(), WebCamTexture::kDefaultFramesPerSecond);
    texture.Play();
    EXPECT_TRUE(texture.isPlaying());
    EXPECT_EQ(texture.deviceName(), "First");
}

// A camera that counts the pictures taken from its capture and sees the capture go.
class CountingCameras final : public CameraService {
public:
    // Kept in the service and not in the capture, so that the test can still read them once the
    // capture is destroyed. The service must therefore outlive its captures.
    struct Counts {
        int taken = 0;
        bool released = false;
    };
    std::vector<WebCamDevice> Devices() override { return {{"Counted", true}}; }
    std::unique_ptr<CameraCapture> Open(const std::string&, const CaptureRequest&, std::string&) override {
        class Capture final : public CameraCapture {
        public:
            explicit Capture(Counts& counts) : counts_(counts) {}
            // Destruction is what counts as release here; Stop leaves no trace in the counts.
            ~Capture() override { counts_.released = true; }
            bool Start(std::string&) override { return true; }
            void Stop() override {}
            bool TakeFrame(Texture& texture, double) override {
                texture.Resize(2, 2);
                ++counts_.taken;
                return true;
            }
            std::string Failure() const override { return ""; }
            int VideoRotationAngle() const override { return 0; }

        private:
            Counts& counts_;
        };
        return std::make_unique<Capture>(counts);
    }
    Counts counts;
};

TEST_F(WebCamTextureTest, ATextureThatGoesWhilePlayingReleasesItsCameraAndLeavesNoFrameWorkBehind) {
    CountingCameras counting;
    const CamerasInstall installedCounting(&counting);
    // The engine may have pumps of its own, so the test compares with this number instead of with
    // zero.
    const std::size_t pumps = engine.GetState().pumps.size();
    auto texture = std::make_unique<WebCamTexture>();
    texture->Play();
    Step();
    ASSERT_EQ(counting.counts.taken, 1);
    ASSERT_EQ(engine.GetState().pumps.size(), pumps + 1);
    // Destroyed while playing, without a Stop before it, so the destructor alone has to release
    // the camera and remove the pump.
    texture.reset();
    EXPECT_TRUE(counting.counts.released);
    EXPECT_EQ(engine.GetState().pumps.size(), pumps) << "its frame pump went with it";
    // A pump left behind would run in these frames and could raise the count.
    Steps(2);
    EXPECT_EQ(counting.counts.taken, 1);
}

}  // namespace
}  // namespace engine::test
