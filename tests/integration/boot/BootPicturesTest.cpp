// The boot's screens as the desktop host draws them, against reference pictures in
// tests/data/render/ (DALBO_UPDATE_REFERENCE_IMAGES=1 writes them anew; look at them first).
#include "BootFixture.h"
#include "support/ReferenceImage.h"

#include "engine/render/DrawList.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiPass.h"

namespace {

class BootPicturesTest : public BootTest {
protected:
    void ExpectPicture(const std::string& file) {
        engine::DrawList list;
        engine::DrawUi(list);
        engine::PixelCanvas picture(800, 1280);
        engine::Renderer renderer;
        renderer.Draw(list, picture);
        engine::test::ExpectMatchesReferenceImage(picture.ToScreenshot(), file);
    }
};

TEST_F(BootPicturesTest, TheLogo) {
    Boot();
    ExpectPicture("boot-logo.png");
}

TEST_F(BootPicturesTest, TheTermsPanel) {
    Boot();
    ASSERT_TRUE(StepUntil([] { return engine::GameObject::Find("IntroCanvas/Agreement") != nullptr; }));
    Steps(2);
    Tap("IntroCanvas/Agreement/Terms/Check/TermsOff");
    ExpectPicture("boot-agreement.png");
}

TEST_F(BootPicturesTest, AProgressStep) {
    // The package is held back, so the boot waits in its first download step.
    contentserver::FaultSwitches faults;
    faults.delay = {{"/files/resource/*", 30000}};
    server->SetFaults(faults);
    Boot();
    Agree();
    ASSERT_TRUE(StepUntil([&] { return StepNow() == IntroStep::PatchVersion; }));
    Steps(2);
    Intro()->OnChangeProgress(0.45f);
    ExpectPicture("boot-progress.png");
}

TEST_F(BootPicturesTest, TheUpdateQuestion) {
    Serve(TreeWithVersion("2.4.0", "n"));
    Boot();
    ASSERT_TRUE(StepUntil([] { return MainPopup() != nullptr; }));
    Steps(40);
    ExpectPicture("boot-update.png");
}

}  // namespace
