// The camera choreography of a call on a stepped clock: a call loaded from its bundles (clip,
// voice, cues) plays its cues for the clip's length and ends once.
#include "call/CameraManager.h"
#include "support/CallBundles.h"
#include "support/CatalogTestEnvironment.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using callbundles::CallTemplate;
using callbundles::Cue;
using ::testing::ElementsAre;

// Frames of an eighth of a second: delays and clip lengths fall on frames exactly.
constexpr double kFrame = 0.125;

// Gives each test a main camera and a call loaded through the catalogue, then steps frames and
// reads the camera's local position and angles. The flags passed at the end of a scene are
// collected in ends, so a test can check both how a scene ended and that it ended once.
class CameraManagerTest : public CatalogTestEnvironment {
protected:
    CameraManagerTest() {
        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        // No test hands this camera to the manager, so it has to stand in the scene, tagged,
        // before a call plays.
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        cameraTransform = &camera.GetTransform();
    }

    // A complete call with animation and voice; tests switch parts off on the returned copy before
    // loading it.
    static CallTemplate Template(std::vector<Cue> cues) {
        CallTemplate call;
        call.name = "ab_1";
        call.base = "Contents/Dalbo/ab";
        call.cues = std::move(cues);
        call.animation = true;
        call.voice = true;
        return call;
    }
    // Loads the call ab_1 (clip of `clipLength` seconds) through the catalogue.
    Character& Load(const CallTemplate& call, double clipLength = 10) {
        // Clip and voice get the same length, so the expected end does not depend on which of them
        // is measured.
        WriteBundle("Contents/Dalbo/ab/ab_1", call.Json(),
                    {{"assets/resource_editor/contents/dalbo/ab/body.png", callbundles::Png()},
                     {"assets/resource_editor/contents/dalbo/ab/clip.anim", callbundles::AnimClip(clipLength)},
                     {"assets/resource_editor/contents/dalbo/ab/voice.wav", callbundles::Wav(clipLength)}});
        WriteBundle("Contents/Background/Room/1", callbundles::BackgroundJson("Room1", "Contents/Background/Room/sky"),
                    {{"assets/resource_editor/contents/background/room/sky.png", callbundles::Png()}});
        // The server's lists and the categories built from them come before the lookup, which
        // finds the call by category and name.
        Manager().SetContentsInfo({{ServerContent("ab_1")}, {ServerCategory("animals", "CALL", {"ab_1"})}});
        Manager().SetCategoryContents();
        Character& item = *Manager().GetCharacter("animals", "ab_1");
        // Starts as false, so a callback that never comes fails the check below just as a failed
        // load does.
        bool loaded = false;
        Manager().StartLoading([&](Character*, bool success, const std::string&) { loaded = success; }, item);
        for (int i = 0; i < 60 && item.IsLoading(); ++i) Step();
        EXPECT_TRUE(loaded);
        return item;
    }
    // Plays the call on the manager; ends are recorded.
    void Play(Character& item) {
        // Adds to ends without clearing it, so a test that plays more than once clears it first.
        CameraManager::Instance().PlayContents(item, [this](bool success) { ends.push_back(success); });
    }
    // Eight frames make one second of the clock.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Step(kFrame);
    }
    engine::Vector3 Position() const { return cameraTransform->LocalPosition(); }
    engine::Vector3 Angles() const { return cameraTransform->LocalEulerAngles(); }

    // Thirty small float steps add up rounding errors, so positions are compared within a
    // thousandth.
    static void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
    }

    engine::Transform* cameraTransform = nullptr;
    std::vector<bool> ends;
};

// An empty cue list and a call without camera data must behave alike: home position, home angles,
// and an end after the clip's 2 seconds, which are 16 frames.
TEST_F(CameraManagerTest, WithoutCuesTheCameraStaysHomeAndTheSceneEndsAfterExactlyTheClip) {
    struct Case {
        const char* name;
        bool cameraData;
    };
    for (const Case c : {Case{"empty cue list", true}, Case{"no CameraData", false}}) {
        SCOPED_TRACE(c.name);
        CallTemplate call = Template({});
        call.withCameraData = c.cameraData;
        Character& item = Load(call, 2);
        // Moves the camera away first, so finding it at home shows that playing put it there.
        cameraTransform->SetLocalPosition({3, 3, 3});
        ends.clear();
        Play(item);
        engine::GameObject* character = item.CharacterObject();
        EXPECT_TRUE(character->ActiveSelf());
        EXPECT_TRUE(item.BackgroundObject()->ActiveSelf());
        EXPECT_TRUE(character->GetComponent<engine::Animation>()->IsPlaying());
        EXPECT_TRUE(character->GetComponent<engine::AudioSource>()->IsPlaying());
        ExpectNear(Position(), {0, 6.5f, -10}, "home position");
        ExpectNear(Angles(), {6, 0, 0}, "home angles");
        Frames(15);
        // Fifteen frames are 1.875 seconds, one frame short of the clip.
        EXPECT_TRUE(ends.empty());
        Frames(1);  // 2 seconds
        EXPECT_THAT(ends, ElementsAre(true));
        ExpectNear(Position(), {0, 6.5f, -10}, "still home");
        Frames(20);
        EXPECT_EQ(ends.size(), 1u);
        item.Release();
    }
}

TEST_F(CameraManagerTest, AMoveBackStartsAfterItsDelayTakesThirtyFramesAndTheRestOfTheClipFollows) {
    // Start position, then the move back with its delay as fourth number and its angles, then the
    // same pair for the move forward. From (0, 5, -10) to (0, 2, -25) in 30 steps is -0.1 in y and
    // -0.5 in z a frame.
    Cue cue{{0, 5, -10}, {0, 2, -25, 2}, {0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0}};
    Character& item = Load(Template({cue}), 10);
    Play(item);
    ExpectNear(Position(), {0, 5, -10}, "the cue's start position");
    ExpectNear(Angles(), {6, 0, 0}, "home angles");
    Frames(15);
    ExpectNear(Position(), {0, 5, -10}, "waiting for the delay");
    Frames(1);  // 2 seconds: the first of 30 equal steps
    ExpectNear(Position(), {0, 4.9f, -10.5f}, "first step");
    Frames(29);
    ExpectNear(Position(), {0, 2, -25}, "thirtieth step");
    ExpectNear(Angles(), {6, 0, 0}, "no turn");
    Frames(1);  // the move sees it has arrived
    ExpectNear(Position(), {0, 2, -25}, "arrived");
    // The clip's 10 s less the 2 s of delay, after the move: 64 frames.
    Frames(63);
    EXPECT_TRUE(ends.empty());
    // The time spent moving is not taken off the clip: 16 frames to the first step, 29 more steps,
    // 1 to notice the arrival and 64 of rest make 110 frames, or 13.75 seconds for a 10 second
    // clip.
    Frames(1);
    EXPECT_THAT(ends, ElementsAre(true));
}

// A delay of 0 switches a move off, whatever target it carries. The camera still takes the cue's
// start position, and the scene lasts just the clip's 8 frames, even with two cues.
TEST_F(CameraManagerTest, CuesWithoutDelaysDoNothing) {
    Cue cue{{1, 7, -12}, {0, 0, -30, 0}, {10, 0, 0}, {0, 0, 5, 0}, {20, 0, 0}};
    Character& item = Load(Template({cue, cue}), 1);
    Play(item);
    for (int frame = 0; frame < 7; ++frame) {
        Frames(1);
        ExpectNear(Position(), {1, 7, -12}, "unmoved");
        ExpectNear(Angles(), {6, 0, 0}, "unturned");
    }
    EXPECT_TRUE(ends.empty());
    Frames(1);
    EXPECT_THAT(ends, ElementsAre(true));
}

TEST_F(CameraManagerTest, TheForwardTurnMeasuresItsXAngleLess360Degrees) {
    // From home angles (6, 0, 0) towards (6, 0, 0): (6 - 360 - 6) / 30 = -12, so +12 degrees a frame.
    Cue cue{{0, 6.5f, -10}, {0, 0, 0, 0}, {0, 0, 0}, {0, 6.5f, -4, 0.5f}, {6, 0, 0}};
    Character& item = Load(Template({cue}), 10);
    Play(item);
    int frames = 0;
    while (std::abs(Angles().x - 6) < 1e-3 && frames++ < 20) Frames(1);
    ASSERT_LT(frames, 20) << "the move forward never started";
    // One step of 12 degrees from 6 gives 18, and the next gives 30, although the target angle
    // equals the starting one.
    EXPECT_NEAR(Angles().x, 18, 1e-2);
    EXPECT_GT(Position().z, -10);
    Frames(1);
    EXPECT_NEAR(Angles().x, 30, 1e-2);
    EXPECT_NEAR(Angles().y, 0, 1e-2);
    EXPECT_NEAR(Angles().z, 0, 1e-2);
}

TEST_F(CameraManagerTest, AMoveBackTurnsTowardsItsAnglesInThirtySteps) {
    // (6 - 36) / 30 = -1: +1 degree a frame, without the forward move's 360.
    Cue cue{{0, 6.5f, -10}, {0, 6.5f, -25, 1}, {36, 0, 0}, {0, 0, 0, 0}, {0, 0, 0}};
    Character& item = Load(Template({cue}), 10);
    Play(item);
    Frames(8);  // 1 second: the first step
    EXPECT_NEAR(Angles().x, 7, 1e-2);
    // With the first step these make thirty: 6 + 30 x 1 = 36 degrees, while z goes from -10 to -25
    // at half a unit a frame.
    Frames(29);
    EXPECT_NEAR(Angles().x, 36, 1e-2);
    ExpectNear(Position(), {0, 6.5f, -25}, "arrived");
}

// Stopping is not ending: the callback never runs, and the camera does not jump to the target or
// back home.
TEST_F(CameraManagerTest, StoppingDuringAMoveLeavesTheCameraWhereItIsAndNothingEnds) {
    Cue cue{{0, 5, -10}, {0, 2, -25, 1}, {0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0}};
    Character& item = Load(Template({cue}), 3);
    Play(item);
    Frames(8 + 10);  // ten steps into the move
    const engine::Vector3 stopped = Position();
    EXPECT_LT(stopped.z, -10);
    EXPECT_GT(stopped.z, -25);
    CameraManager::Instance().StopContents();
    // Ten seconds, longer than the delay, the move and the rest of the 3 second clip together, so
    // an end that was still pending would show up.
    Frames(80);
    EXPECT_EQ(Position(), stopped);
    EXPECT_TRUE(ends.empty());

    // Releasing the content stops its scene the same way.
    ends.clear();
    Play(item);
    // Twelve frames are past the 1 second delay, so the release also comes in the middle of the
    // move.
    Frames(12);
    item.Release();
    Frames(80);
    EXPECT_TRUE(ends.empty());
}

// A scene needs both parts. Without either one the callback gets false during Play itself, before
// any frame is stepped.
TEST_F(CameraManagerTest, ACharacterWithoutAnimationOrVoiceEndsAtOnceWithFalse) {
    struct Case {
        const char* name;
        bool animation;
        bool voice;
    };
    for (const Case c : {Case{"no animation", false, true}, Case{"no voice", true, false}}) {
        SCOPED_TRACE(c.name);
        CallTemplate call = Template({});
        call.animation = c.animation;
        call.voice = c.voice;
        Character& item = Load(call, 2);
        ends.clear();
        Play(item);
        EXPECT_THAT(ends, ElementsAre(false));
        // Five seconds, well past the 2 second clip, to show that no second end follows.
        Frames(40);
        EXPECT_EQ(ends.size(), 1u);
    }
}

// Goes through the character's own Play, whose callback receives the character and not a success
// flag.
TEST_F(CameraManagerTest, PlayingACallThroughTheCatalogueEndsItOnce) {
    Character& item = Load(Template({}), 1);
    std::vector<Character*> ended;
    item.Play([&](Character* character) { ended.push_back(character); });
    Frames(7);
    EXPECT_TRUE(ended.empty());
    Frames(1);
    EXPECT_THAT(ended, ElementsAre(&item));
    Frames(10);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(CameraManagerTest, SetPositionMovesTheCameraOnlyWhenGivenAndResetBringsItHome) {
    CameraManager& manager = CameraManager::Instance();
    // Without a position the call leaves the camera at the origin, where it was created; nothing
    // has sent it home yet.
    manager.SetPosition(std::nullopt);
    EXPECT_EQ(Position(), (engine::Vector3{}));
    manager.SetPosition(engine::Vector3{1, 2, 3});
    EXPECT_EQ(Position(), (engine::Vector3{1, 2, 3}));
    manager.Reset();
    EXPECT_EQ(Position(), (engine::Vector3{0, 6.5f, -10}));
    ExpectNear(Angles(), {6, 0, 0}, "home angles");
}

}  // namespace
