// The boot's paths from the logo to the main scene: first and later starts, online and
// offline, the update questions, the terms panel, the old generation's contents.
#include "BootFixture.h"

#include "catalog/CharacterManager.h"
#include "persist/SaveManager.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::Contains;
using ::testing::Not;

// Thumbnail files in the cache folder and downloads left half-way.
struct CacheFiles {
    int pictures = 0;
    int partial = 0;
};
CacheFiles CountCache(const std::filesystem::path& cache) {
    CacheFiles files;
    // Iterating over a folder that does not exist would throw; no cache simply counts as zero
    // files.
    if (!std::filesystem::exists(cache)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cache)) {
        if (!entry.is_regular_file()) continue;
        // Tested before the extension, so an unfinished download is not counted as a picture
        // whatever its name looks like.
        if (entry.path().string().ends_with(ThumbnailBatch::kDownloadSuffix))
            ++files.partial;
        else if (entry.path().extension() == ".png")
            ++files.pictures;
    }
    return files;
}

TEST_F(BootTest, AFirstStartOnlineRunsEveryStepAndTheAgreementByTaps) {
    Boot();
    // Does not use Agree(), which taps both boxes in one go: the state between the two taps is
    // checked below.
    ASSERT_TRUE(StepUntil([&] { return engine::GameObject::Find("IntroCanvas/Agreement") != nullptr; }));
    EXPECT_EQ(StepNow(), IntroStep::Agreement);

    // The terms box alone does nothing; the privacy box afterwards completes the agreement.
    Steps(2);
    Tap("IntroCanvas/Agreement/Terms/Check/TermsOff");
    EXPECT_EQ(StepNow(), IntroStep::Agreement);
    EXPECT_FALSE(SaveManager::Instance().GetIsAgreement());
    Tap("IntroCanvas/Agreement/Privacy/Check/PrivacyOff");
    ASSERT_TRUE(StepUntil([&] { return MainLoaded(); }));

    // The whole list is compared, so an extra, missing or repeated step fails as well.
    EXPECT_THAT(StepsLogged(), ElementsAre("Logo", "Intro", "Agreement", "PatchVersion", "InitData", "Download",
                                           "RecoveryFile", "Recovery", "Done"));
    EXPECT_TRUE(SaveManager::Instance().GetIsAgreement());
    EXPECT_TRUE(SaveManager::Instance().GetIsStarted());
    EXPECT_TRUE(std::filesystem::exists(DataPath("AssetBundle/Android/Android"))) << "the resource package unpacked";
    EXPECT_FALSE(std::filesystem::exists(DataPath("cache/assetbundle.zip"))) << "the package file is gone";
    EXPECT_EQ(SavedResourceVersion(), ServedResourceVersion());
    EXPECT_TRUE(Logged("C_RESOURCE_DOWNLOAD complete!!!"));

    // One request per thumbnail address: the call listed in two categories is fetched once.
    const CacheFiles cache = CountCache(DataPath("cache"));
    EXPECT_EQ(cache.partial, 0);
    EXPECT_GT(cache.pictures, 0);
    // The boot's own count must equal the files found. An address counted twice would still give
    // one file, and the numbers would differ.
    EXPECT_TRUE(Logged("Total thumbImage count: " + std::to_string(cache.pictures)));
    EXPECT_FALSE(CharacterManager::Instance().CategoryDatas().Empty());
}

TEST_F(BootTest, ALaterStartWithACurrentPackageSkipsThePanelAndThePackage) {
    Boot();
    Agree();
    ASSERT_TRUE(StepUntil([&] { return MainLoaded(); }));
    // Boot does not clear the log, and StepsLogged and Logged read all of it; without this the
    // first start's lines would be mixed with the second's.
    log.Clear();

    Boot();
    // The counter runs on across boots, so MainLoaded() is already true here. Only the value 2
    // shows that the second start got through.
    ASSERT_TRUE(StepUntil([&] { return mainScenesBuilt == 2; }));
    // The same steps as on a first start: "Agreement" is still entered, but it passes without a
    // tap because the consent was saved.
    EXPECT_THAT(StepsLogged(), ElementsAre("Logo", "Intro", "Agreement", "PatchVersion", "InitData", "Download",
                                           "RecoveryFile", "Recovery", "Done"));
    EXPECT_FALSE(Logged("C_RESOURCE_DOWNLOAD complete!!!")) << "equal resource versions skip the package";
    EXPECT_FALSE(Logged("Total thumbImage count")) << "every thumbnail is in the cache";
}

TEST_F(BootTest, ALaterStartOfflineGoesStraightToTheMainSceneWithWhatItHas) {
    Boot();
    Agree();
    ASSERT_TRUE(StepUntil([&] { return MainLoaded(); }));
    const std::string kept = SavedResourceVersion();
    // Stopped between the boots, so the second one finds the first one's data but no server.
    StopServer();
    log.Clear();

    Boot();
    ASSERT_TRUE(StepUntil([&] { return mainScenesBuilt == 2; }));
    // "Skip" stands in for the five steps from "Agreement" to "RecoveryFile", and "Recovery" still
    // runs.
    EXPECT_THAT(StepsLogged(), ElementsAre("Logo", "Intro", "Skip", "Recovery", "Done"));
    EXPECT_TRUE(Logged("IsConnectedNetwork false"));
    EXPECT_EQ(SavedResourceVersion(), kept);
    EXPECT_FALSE(CharacterManager::Instance().CategoryDatas().Empty()) << "the kept catalogue";
}

TEST_F(BootTest, AFirstStartOfflineOffersToTryAgainAndGoesOnOnceTheServerIsBack) {
    StopServer();
    Boot();
    ASSERT_TRUE(StepUntil([] { return MessagePopup() != nullptr; }));
    EXPECT_EQ(MessagePopup()->titleText->text, Constants::_networkTitle);
    // The boot waits in this step and goes no further until the popup is answered.
    EXPECT_EQ(StepNow(), IntroStep::Intro);

    // The server has to be back before the button is tapped, because the tap starts the new
    // attempt. It returns at the same address, so nothing needs to be set up again.
    Serve(Tree());
    Answer(MessagePopup(), "ConfirmBtn");
    Agree();
    ASSERT_TRUE(StepUntil([&] { return MainLoaded(); }));
    EXPECT_EQ(SavedResourceVersion(), ServedResourceVersion());
}

TEST_F(BootTest, AnOptionalUpdateIsOfferedAndLaterGoesOnBooting) {
    // "N" makes the newer version an offer, which the close button can decline.
    Serve(TreeWithVersion("2.4.0", "N"));
    Boot();
    ASSERT_TRUE(StepUntil([] { return MainPopup() != nullptr; }));
    EXPECT_EQ(MainPopup()->titleText->text, Constants::_updateTitle);
    EXPECT_EQ(MainPopup()->messageText->text, Constants::_updateMessage);

    // Opening the store keeps the question on the screen.
    Answer(MainPopup(), "ConfirmBtn");
    // An assertion that stops the test, since the next line reads the first element.
    ASSERT_EQ(urlOpener.opened.size(), 1u);
    EXPECT_THAT(urlOpener.opened[0], ::testing::EndsWith("/files/pages/store.html"));
    // Answer runs 60 frames after its tap, time enough for the popup to close, so finding one now
    // means that the question is still being asked.
    ASSERT_TRUE(StepUntil([] { return MainPopup() != nullptr; }));
    EXPECT_EQ(StepNow(), IntroStep::Intro);

    // Declining is what lets the boot continue; the terms panel comes next.
    Answer(MainPopup(), "CloseBtn");
    Agree();
    ASSERT_TRUE(StepUntil([&] { return MainLoaded(); }));
}

TEST_F(BootTest, AForcedUpdateOpensTheStoreAndKeepsAsking) {
    // The lower-case "y" forces the update too.
    Serve(TreeWithVersion("3.0.0", "y"));
    Boot();
    ASSERT_TRUE(StepUntil([] { return MainPopup() != nullptr; }));
    EXPECT_EQ(MainPopup()->messageText->text, Constants::_updateForceMessage);
    // Two rounds show that the question returns after every visit to the store, not just after the
    // first; each round adds one opened address.
    for (int round = 0; round < 2; ++round) {
        Answer(MainPopup(), "ConfirmBtn");
        ASSERT_TRUE(StepUntil([] { return MainPopup() != nullptr; })) << "round " << round;
    }
    EXPECT_EQ(urlOpener.opened.size(), 2u);
    // The back key closes it like its button would: it comes back.
    engine_->GetInputFeed().PressKey(engine::Key::Escape);
    // 90 frames are 1.5 s on the stepped clock, which leaves time for the popup to close and open
    // again.
    Steps(90);
    EXPECT_NE(MainPopup(), nullptr);
    EXPECT_EQ(StepNow(), IntroStep::Intro);
    EXPECT_FALSE(MainLoaded());
}

TEST_F(BootTest, ARefusedCameraIsToldOnceAndTheBootGoesOn) {
    // Takes the camera service away. As a local of the test it stays in force for both boots
    // below.
    const engine::PlatformInstall<&engine::PlatformServices::cameras> noCamera(nullptr);
    Boot();
    ASSERT_TRUE(StepUntil([] { return MessagePopup() != nullptr; }));
    EXPECT_EQ(MessagePopup()->titleText->text, Constants::_permissionTitle);
    EXPECT_EQ(MessagePopup()->messageText->text, Constants::_permissionCameraMessage);
    // The popup has to be answered first: the terms panel that Agree waits for comes after it.
    Answer(MessagePopup(), "ConfirmBtn");
    Agree();
    ASSERT_TRUE(StepUntil([&] { return MainLoaded(); }));
    EXPECT_TRUE(PermissionCheck::Instance().IsDenied("CAMERA"));

    // Boot shuts the previous run down and destroys the PermissionCheck instance with it, so the
    // fact that the refusal was already told has to outlive that object.
    Boot();
    ASSERT_TRUE(StepUntil([&] { return mainScenesBuilt == 2; }));
    EXPECT_EQ(MessagePopup(), nullptr);
}

}  // namespace
