/*
 * Drives a camera window through start, stop, failure and destruction against a synthetic camera
 * service, checking the picture's texture, colour, size and turn. The fixture installs the
 * service, builds the window from a template and keeps pointers into it, and Play collects each
 * callback result in told. Tests usually Step once so the manager takes its sizes from the window,
 * then Play, then Step again, because the orientation is decided in the first frame after a start.
 * A test that needs other cameras calls Install before its Play.
 */
#include "support/SourceResources.h"
#include "call/WebCamManager.h"
#include "platform/DesktopPermission.h"
#include "platform/PermissionCheck.h"

#include "support/EngineFixture.h"
#include "engine/camera/SyntheticCameraService.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/templates/Templates.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace {

using engine::LogCapture;
using engine::SyntheticCameraService;
using engine::Vector2;
using engine::Vector3;
using ::testing::ElementsAre;

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr Vector2 kUpright{300, 400};   // the window's width and height
constexpr Vector2 kSideways{400, 300};  // swapped
constexpr float kBaseDegrees = 10;      // the picture's own turn in the template

// A camera window as the call screens have it: a 300 x 400 panel whose child "Webcam" carries
// the manager, with the picture "Webcam/Picture" turned by 10 degrees.
class WebCamManagerTest : public engine::test::EngineTest {
protected:
    // The test assertions that return early cannot be used in a constructor, so a template that
    // fails to load is raised as an exception and the test fails before any null pointer is read.
    WebCamManagerTest() {
        Install(SyntheticCameraService(0));
        auto made = templates.Instantiate("templates/test/WebCamWindow");
        if (!made) throw std::runtime_error(made.Error());
        window = made.Value();
        manager = window->FindChild("Webcam")->GetComponent<WebCamManager>();
        picture = window->FindChild("Webcam/Picture");
        image = picture->GetComponent<engine::RawImage>();
    }
    using CamerasInstall = engine::PlatformInstall<&engine::PlatformServices::cameras>;

    // The order matters: the installation holds a pointer to the service inside the optional, so
    // it is taken down before emplace destroys that service, and made anew once the new one is in
    // place.
    void Install(SyntheticCameraService service) {
        camerasInstalled.reset();
        cameras.emplace(std::move(service));
        camerasInstalled.emplace(&*cameras);
    }
    // Starts the camera and records what the callback is told.
    void Play() {
        // Results are appended and not cleared here, so a second Play in one test leaves two
        // entries in told.
        manager->PlayWebCamera([this](bool result) { told.push_back(result); });
    }
    Vector2 PictureSize() const { return picture->GetRectTransform()->SizeDelta(); }
    // The direction the picture's x axis points to, in degrees counter-clockwise.
    float PictureDegrees() const {
        // Turning the unit x axis and measuring where it lands gives the angle without reading the
        // quaternion's parts. atan2 yields -180 to 180, and the added 720 makes the remainder fall
        // in 0 to 360: a turn of -80 becomes 640, then 280.
        const Vector3 x = picture->GetTransform().LocalRotation() * Vector3{1, 0, 0};
        EXPECT_NEAR(x.z, 0, 1e-5f) << "the picture turns in its own plane";
        const float degrees = std::atan2(x.y, x.x) * 180 / static_cast<float>(M_PI);
        return std::fmod(degrees + 720, 360.0f);
    }

    engine::DesktopScreen screen;  // 800 x 1280
    // Members are destroyed in reverse order, so each installation is declared after the service
    // it points to and is removed first.
    engine::PlatformInstall<&engine::PlatformServices::screen> screenInstalled{&screen};
    std::optional<SyntheticCameraService> cameras;
    std::optional<CamerasInstall> camerasInstalled;
    engine::Templates templates{SourceResourcesFolder()};
    engine::GameObject* window = nullptr;
    WebCamManager* manager = nullptr;
    engine::GameObject* picture = nullptr;
    engine::RawImage* image = nullptr;
    std::vector<bool> told;
};

TEST_F(WebCamManagerTest, WhenFirstActiveThePictureIsBlackAndTheSizesComeFromTheWindow) {
    // Set before the first Step, since that frame is when the manager remembers the picture's
    // existing texture in backgroundTexture.
    const auto before = std::make_shared<engine::Texture>(4, 4);
    image->texture = before;
    Step();
    EXPECT_EQ(image->color, kBlack);
    EXPECT_EQ(manager->backgroundTexture, before);
    // The field called rotation holds the swapped size, 400 x 300, and rotation2 the upright one,
    // 300 x 400.
    EXPECT_EQ(manager->rotation, kSideways);
    EXPECT_EQ(manager->rotation2, kUpright);
    EXPECT_NEAR(PictureDegrees(), kBaseDegrees, 1e-3f);
    EXPECT_EQ(PictureSize(), kUpright) << "without a camera the first frame sizes the picture upright";
}

TEST_F(WebCamManagerTest, TheFrontCameraIsAttachedStartedAndReported) {
    // A rear camera comes first and two front ones follow, so neither taking the first device nor
    // taking the last one would pass.
    Install(SyntheticCameraService({{"Back", false}, {"Front A", true}, {"Front B", true}}, 0));
    Step();
    LogCapture log;
    Play();
    EXPECT_THAT(told, ElementsAre(true));
    EXPECT_THAT(log.Texts(), ElementsAre("CreateWebCamera!!!"));
    ASSERT_NE(manager->webCamTexture, nullptr);
    EXPECT_EQ(manager->webCamTexture->deviceName(), "Front A") << "the first front camera in list order";
    EXPECT_EQ(manager->webCamTexture->requestedWidth(), 800) << "the screen's size is asked for";
    EXPECT_EQ(manager->webCamTexture->requestedHeight(), 1280);
    EXPECT_TRUE(manager->webCamTexture->isPlaying());
    EXPECT_TRUE(manager->camAvailable);
    EXPECT_TRUE(manager->checkAuthorize);
    EXPECT_EQ(image->texture, manager->webCamTexture);
    EXPECT_EQ(image->color, kWhite);
    EXPECT_FALSE(manager->callback) << "told once, then forgotten";

    for (int frame = 0; frame < 3; ++frame) {
        // Read anew before each Step, so every single frame has to bring a new picture, not just
        // one of the three.
        const std::uint64_t version = manager->webCamTexture->Version();
        Step();
        EXPECT_GT(manager->webCamTexture->Version(), version) << "the live picture changes each frame";
    }
}

// The picture is turned clockwise (about the backward axis) by the camera's angle on top of its
// own turn; a camera turned sideways gets the window's width and height swapped.
TEST_F(WebCamManagerTest, ThePictureIsTurnedByTheReportedAngleAndSizedOnTheFirstFrame) {
    struct Case {
        int angle;
        Vector2 size;
    };
    // Each angle gets a fresh window, because a manager that has set didRotate does not decide
    // again. manager and picture are pointed at the new window so that the helpers read from it.
    for (const Case c : {Case{0, kUpright}, Case{90, kSideways}, Case{180, kUpright}, Case{270, kSideways}}) {
        SCOPED_TRACE(c.angle);
        Install(SyntheticCameraService(c.angle));
        auto made = templates.Instantiate("templates/test/WebCamWindow");
        ASSERT_TRUE(made) << made.Error();
        engine::GameObject* fresh = made.Value();
        manager = fresh->FindChild("Webcam")->GetComponent<WebCamManager>();
        picture = fresh->FindChild("Webcam/Picture");
        Step();
        Play();
        Step();
        EXPECT_TRUE(manager->didRotate);
        EXPECT_EQ(PictureSize(), c.size);
        // The camera's angle is subtracted because the turn is clockwise while degrees count
        // counter-clockwise. Adding 360 keeps the value positive: 10 - 270 + 360 gives 100, and
        // for angle 0 the 370 wraps to 10.
        EXPECT_NEAR(PictureDegrees(), std::fmod(kBaseDegrees - static_cast<float>(c.angle) + 360, 360.0f), 1e-3f);
        // Removed at once, so the window is gone before the next pass replaces the camera service.
        engine::DestroyImmediate(fresh);
    }
}

TEST_F(WebCamManagerTest, WithoutAFrontCameraTheFailureIsLoggedAndReported) {
    struct Case {
        const char* name;
        bool service;
        std::vector<engine::WebCamDevice> devices;
        const char* logged;
    };
    const Case cases[] = {
        {"no camera service", false, {}, "No camera detected!!!"},
        {"no devices", true, {}, "No camera detected!!!"},
        {"a rear camera only", true, {{"Back", false}}, "Unable to find front camera!!!"},
    };
    // One manager serves all the cases: a failed start leaves webCamTexture null, so the next Play
    // looks for a camera again. In the first case Play even comes before the manager's first
    // frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The angle of 90 would show if it were applied, as a 400 x 300 picture at 280 degrees.
        // The upright size and 10 degrees below prove that a failed start ignores it.
        Install(SyntheticCameraService(c.devices, 90));
        // Declared inside the loop so that the null service is uninstalled at the end of the pass,
        // before the next Install takes down the one beneath it.
        std::optional<CamerasInstall> noService;
        if (!c.service) noService.emplace(nullptr);
        told.clear();
        picture->GetRectTransform()->SetSizeDelta({1, 1});  // the failed start sizes it again
        LogCapture log;
        Play();
        EXPECT_THAT(told, ElementsAre(false));
        EXPECT_THAT(log.Texts(), ElementsAre(c.logged));
        EXPECT_EQ(manager->webCamTexture, nullptr);
        EXPECT_FALSE(manager->camAvailable);
        EXPECT_EQ(image->texture, nullptr);
        Step();
        EXPECT_EQ(image->color, kBlack) << "the window stays black";
        EXPECT_EQ(PictureSize(), kUpright);
        EXPECT_NEAR(PictureDegrees(), kBaseDegrees, 1e-3f);
    }
}

TEST_F(WebCamManagerTest, AfterTheCameraPermissionWasRefusedTheCallShowsNoPicture) {
    // The fixture's cameras work, so the refused permission is the only reason for the start to
    // fail.
    PermissionCheck::SetBackendFactory([] { return std::make_unique<DesktopPermission>(std::vector<std::string>{"CAMERA"}); });
    PermissionCheck::Instance().InitPermissions("r", [](bool, const auto&, const auto&) {});
    Step();
    LogCapture log;
    Play();
    // PermissionCheck is shared beyond this fixture, so the instance and its factory are dropped
    // here to keep the refusal out of later tests.
    PermissionCheck::DestroyInstance();
    PermissionCheck::SetBackendFactory({});
    EXPECT_THAT(told, ElementsAre(false));
    EXPECT_THAT(log.Texts(), ElementsAre("The camera permission was refused: no picture of the child"));
    EXPECT_EQ(manager->webCamTexture, nullptr);
    EXPECT_EQ(image->texture, nullptr);
}

TEST_F(WebCamManagerTest, StoppingPausesAndStartingAgainResumesTheSameTexture) {
    Step();
    Play();
    Step();
    const std::shared_ptr<engine::WebCamTexture> first = manager->webCamTexture;

    manager->StopWebCamera();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(manager->camAvailable) << "the camera stays attached";
    // The version after the stop is the mark for both halves: it must stand still over three
    // frames and rise again after the resume.
    const std::uint64_t paused = first->Version();
    Steps(3);
    EXPECT_EQ(first->Version(), paused);

    LogCapture log;
    Play();
    EXPECT_THAT(told, ElementsAre(true, true));
    EXPECT_EQ(manager->webCamTexture, first) << "no second camera texture";
    EXPECT_EQ(cameras->OpenCount(), 1) << "the camera is not opened again";
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(log.Texts().empty()) << "a resume creates nothing";
    Step();
    EXPECT_GT(first->Version(), paused);
}

TEST_F(WebCamManagerTest, TheOrientationIsDecidedOnceOnTheFirstFrameAfterAStart) {
    Install(SyntheticCameraService(90));
    Step();
    Play();
    Step();
    EXPECT_EQ(PictureSize(), kSideways);

    // Later frames leave the picture as it is.
    picture->GetRectTransform()->SetSizeDelta({1, 2});
    // This also wipes out the template's own 10 degrees, so a repeated decision would show as a
    // changed angle as well as a 400 x 300 size.
    picture->GetTransform().SetLocalRotation({});
    Steps(3);
    EXPECT_EQ(PictureSize(), (Vector2{1, 2}));
    EXPECT_NEAR(PictureDegrees(), 0, 1e-3f);
}

TEST_F(WebCamManagerTest, ACameraNotPlayingOnTheFirstFrameKeepsTheUprightSizeAndBaseRotation) {
    Install(SyntheticCameraService(270));
    Step();
    Play();
    // Stopped before any frame has run since the start, so the one decision is made with a camera
    // that is not playing. With 270 applied the picture would be 400 x 300 at 100 degrees.
    manager->StopWebCamera();
    Step();
    EXPECT_TRUE(manager->didRotate);
    EXPECT_EQ(PictureSize(), kUpright);
    EXPECT_NEAR(PictureDegrees(), kBaseDegrees, 1e-3f);
}

TEST_F(WebCamManagerTest, ACameraThatCannotBeStartedIsReportedAsFailureAndRetriedOnTheNextStart) {
    cameras->openError = "the device is busy";
    Step();
    Play();
    EXPECT_THAT(told, ElementsAre(false));
    // camAvailable tells that a camera is attached, not that it runs; isPlaying tells the latter.
    EXPECT_TRUE(manager->camAvailable);
    ASSERT_NE(manager->webCamTexture, nullptr);
    EXPECT_FALSE(manager->webCamTexture->isPlaying());

    cameras->openError.clear();
    Play();
    EXPECT_THAT(told, ElementsAre(false, true));
    EXPECT_TRUE(manager->webCamTexture->isPlaying());
}

TEST_F(WebCamManagerTest, WithoutParentTheSizesAreLeftAlone) {
    // Cleared before the first Step, which would otherwise take the sizes from the parent.
    // rotation then stays zero and the picture keeps its own 100 x 100.
    manager->parent = nullptr;
    Install(SyntheticCameraService(90));
    Step();
    EXPECT_EQ(manager->rotation, (Vector2{}));
    Play();
    Step();
    EXPECT_EQ(PictureSize(), (Vector2{100, 100}));
    EXPECT_NEAR(PictureDegrees(), kBaseDegrees - 90 + 360, 1e-3f) << "the picture is still turned";
}

TEST_F(WebCamManagerTest, DestructionPausesTheCameraAndForgetsIt) {
    Step();
    Play();
    Step();
    // A weak pointer, so that the test itself does not keep the texture alive and expired()
    // reflects the scene's owners alone.
    const std::weak_ptr<engine::WebCamTexture> texture = manager->webCamTexture;
    // Only the component goes here, while the picture's image still shares the texture. The Step
    // after each Destroy lets the engine carry out the removal before the checks.
    engine::Destroy(manager);
    Step();
    ASSERT_FALSE(texture.expired()) << "the picture still holds it";
    EXPECT_FALSE(texture.lock()->isPlaying());

    engine::Destroy(window);
    Step();
    EXPECT_TRUE(texture.expired()) << "with its window gone the camera is released";
}

TEST_F(WebCamManagerTest, AManagerWithoutItsImageSaysSoAndStillRunsTheCamera) {
    // Cleared before the first Step, because the complaint is logged in that frame. The start
    // still reports true, but the image receives no texture.
    manager->backgroundImage = nullptr;
    LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no backgroundImage"));
    Play();
    Step();
    EXPECT_THAT(told, ElementsAre(true));
    EXPECT_EQ(image->texture, nullptr);
}

}  // namespace
