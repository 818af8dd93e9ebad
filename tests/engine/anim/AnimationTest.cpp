/*
 * Plays a keyed clip on a small hierarchy and checks the pose it writes to the objects below the
 * player. The fixture builds the objects, two textures and the clip; tests call Play, advance the
 * engine with Step and compare transforms, the shown sprite and the clip time with values worked
 * out from the keys. They cover interpolation, the end of the clip, looping, stopping, scaled
 * time, automatic start, and missing targets or clips.
 */
#include "engine/anim/Animation.h"

#include "support/EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Builds a track with vector keys. A sprite track keeps its keys in a separate member, so the
// fixture fills that one in by hand.
ClipTrack Track(std::string path, ClipProperty property, std::vector<AnimationKey> keys) {
    ClipTrack track;
    track.path = std::move(path);
    track.property = property;
    track.keys = std::move(keys);
    return track;
}

// Calls Play on the Animation of its object in its first update.
struct PlayOnStart : Component {
    void Start() override { GetGameObject().GetComponent<Animation>()->Play(); }
};

// "Actor" (the player) with "Body" and "Body/Face" (a SpriteRenderer), and a 4-second clip:
// Body moves (0,0,0) → (4,0,0) over 0–2 s then → (4,8,0) at 4 s, turns about z by 90° over the
// clip and grows from 1 to 3; Face shows "open" from 0 s, "shut" at 1 s, "open" again at 3 s.
class AnimationTest : public EngineTest {
protected:
    // The body runs after all members below are initialised, so the objects, textures and player
    // it uses already exist. Nothing plays yet; each test starts the clip itself.
    AnimationTest() {
        face.AddComponent<SpriteRenderer>();
        std::vector<ClipTrack> tracks = {
            Track("Body", ClipProperty::Position, {{0, {0, 0, 0}}, {2, {4, 0, 0}}, {4, {4, 8, 0}}}),
            Track("Body", ClipProperty::Rotation, {{0, {0, 0, 0}}, {4, {0, 0, 90}}}),
            Track("Body", ClipProperty::Scale, {{0, {1, 1, 1}}, {4, {3, 3, 3}}}),
        };
        ClipTrack sprites;
        sprites.path = "Body/Face";
        sprites.property = ClipProperty::Sprite;
        sprites.spriteKeys = {{0, "open", Sprite{open, {0, 0, 2, 2}, {0.5f, 0.5f}}},
                              {1, "shut", Sprite{shut, {0, 0, 2, 2}, {0.5f, 0.5f}}},
                              {3, "open", Sprite{open, {0, 0, 2, 2}, {0.5f, 0.5f}}}};
        tracks.push_back(std::move(sprites));
        animation.clip = std::make_shared<AnimationClip>("wave", 4.0f, std::move(tracks));
    }

    // Returns the texture on the face, or null when no sprite is set. Comparing pointers tells the
    // two textures apart, though they have the same size. It reads the face object, so it must not
    // be called once that is destroyed.
    const Texture* Shown() const {
        const auto& sprite = face.GetComponent<SpriteRenderer>()->sprite;
        return sprite ? sprite->texture.get() : nullptr;
    }

    std::shared_ptr<Texture> open = std::make_shared<Texture>(2, 2, "open");
    std::shared_ptr<Texture> shut = std::make_shared<Texture>(2, 2, "shut");
    // The order of these members matters: each object is created from the one before it, and C++
    // initialises members in the order they are declared.
    GameObject& actor = GameObject::Create("Actor");
    GameObject& body = actor.CreateChild("Body");
    GameObject& face = body.CreateChild("Face");
    Animation& animation = actor.AddComponent<Animation>();
};

TEST_F(AnimationTest, TracksInterpolateAndSpritesSwitchAtTheirTimes) {
    animation.Play();
    EXPECT_TRUE(animation.IsPlaying());
    EXPECT_EQ(animation.Time(), 0);
    ASSERT_EQ(animation.Clip()->Length(), 4);

    Step(0.5);
    EXPECT_FLOAT_EQ(animation.Time(), 0.5f);
    // At 0.5 s the move is a quarter of the way to its key at 2 s, so x is 4 / 4 = 1. The turn and
    // the growth are an eighth through their 4 s: 90 / 8 = 11.25 degrees and 1 + 2 / 8 = 1.25.
    ExpectNear(body.GetTransform().LocalPosition(), {1, 0, 0});
    ExpectNear(body.GetTransform().LocalEulerAngles(), {0, 0, 11.25f});
    ExpectNear(body.GetTransform().LocalScale(), {1.25f, 1.25f, 1.25f});
    EXPECT_EQ(Shown(), open.get());

    // A key counts from its own time on, so the sprite changes at exactly 1 s.
    Step(0.5);  // 1 s: the second sprite key is reached exactly
    EXPECT_EQ(Shown(), shut.get());
    Steps(2, 0.5);  // 2 s
    ExpectNear(body.GetTransform().LocalPosition(), {4, 0, 0});
    EXPECT_EQ(Shown(), shut.get());
    Step(1);  // 3 s
    // Halfway between the keys at 2 s and 4 s, y is half of 8.
    ExpectNear(body.GetTransform().LocalPosition(), {4, 4, 0});
    EXPECT_EQ(Shown(), open.get());
}

TEST_F(AnimationTest, TheEndHoldsTheLastPoseAndStopsPlaying) {
    animation.Play();
    Steps(3, 1);
    EXPECT_TRUE(animation.IsPlaying());
    // The step would bring the time to 4.5 s; it is held at the length of 4 and the last keys are
    // applied, not a pose beyond them.
    Step(1.5);  // past the end
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_FLOAT_EQ(animation.Time(), 4);
    ExpectNear(body.GetTransform().LocalPosition(), {4, 8, 0});
    ExpectNear(body.GetTransform().LocalScale(), {3, 3, 3});

    // A position no key contains, so any further posing by the clip would show.
    body.GetTransform().SetLocalPosition({9, 9, 9});
    Step(1);  // an ended clip no longer poses
    ExpectNear(body.GetTransform().LocalPosition(), {9, 9, 9});
}

TEST_F(AnimationTest, ALoopingClipWrapsAround) {
    animation.loop = true;
    animation.Play();
    // Nine steps of 0.5 s make 4.5 s, and taking off the length of 4 leaves 0.5 s, where the pose
    // is the same as in the first round.
    Steps(9, 0.5);  // 4.5 s
    EXPECT_TRUE(animation.IsPlaying());
    EXPECT_NEAR(animation.Time(), 0.5f, 1e-4f);
    ExpectNear(body.GetTransform().LocalPosition(), {1, 0, 0});
    EXPECT_EQ(Shown(), open.get());
    // The sprite from the last key of the first round must not linger: 1.5 s lies between the keys
    // at 1 s and 3 s, so "shut" is shown.
    Steps(2, 0.5);  // 5.5 s: 1.5 s into the second round
    EXPECT_EQ(Shown(), shut.get());
}

TEST_F(AnimationTest, StopRewindsAndKeepsThePose) {
    animation.Play();
    Step(1);
    animation.Stop();
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_EQ(animation.Time(), 0);
    Step(1);
    // The body stays where it was at 1 s, halfway to x = 4, although the time has gone back to 0
    // and another second has passed.
    ExpectNear(body.GetTransform().LocalPosition(), {2, 0, 0});

    animation.Play();  // from the start again
    // Had Play resumed at 1 s, x would now be 3 instead of 1.
    Step(0.5);
    ExpectNear(body.GetTransform().LocalPosition(), {1, 0, 0});
}

TEST_F(AnimationTest, TimeStartsMovingInTheFrameAfterPlay) {
    // Unlike the other tests, which call Play between frames, this one starts the clip from inside
    // a frame. The 0.5 s of that frame must not count, so only the next step of 0.25 s moves the
    // time.
    actor.AddComponent<PlayOnStart>();
    Step(0.5);  // Play during this frame's update: the pose at 0, the time still 0
    EXPECT_TRUE(animation.IsPlaying());
    EXPECT_EQ(animation.Time(), 0);
    ExpectNear(body.GetTransform().LocalScale(), {1, 1, 1});
    EXPECT_EQ(Shown(), open.get());
    Step(0.25);
    EXPECT_FLOAT_EQ(animation.Time(), 0.25f);
}

TEST_F(AnimationTest, ScaledTimeDrivesItAndADisabledPlayerWaits) {
    animation.Play();
    // At half speed each step of 1 s adds 0.5 s. The step taken while disabled adds nothing and is
    // not made up later, so the total is 0.5 + 0.5 = 1.
    Time::SetTimeScale(0.5f);
    Step(1);
    EXPECT_FLOAT_EQ(animation.Time(), 0.5f);
    animation.SetEnabled(false);
    Step(1);
    EXPECT_FLOAT_EQ(animation.Time(), 0.5f);
    animation.SetEnabled(true);
    Step(1);
    EXPECT_FLOAT_EQ(animation.Time(), 1);
}

TEST_F(AnimationTest, PlayAutomaticallyStartsWhenEnabled) {
    GameObject& other = GameObject::Create("Other");
    // The object is made inactive first so that the clip and the flag are set before the player
    // becomes enabled. Activating it then starts the clip at once, without a step.
    other.SetActive(false);
    auto& player = other.AddComponent<Animation>();
    player.clip = animation.clip;
    player.playAutomatically = true;
    EXPECT_FALSE(player.IsPlaying());
    other.SetActive(true);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(AnimationTest, MissingTargetsAreLoggedAndSkipped) {
    LogCapture capture;
    // The face is destroyed after the clip was built, so its track names a path that no longer
    // leads to an object. The other tracks must still pose the body.
    DestroyImmediate(&face);
    animation.Play();
    Step(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no object \"Body/Face\" for its sprite track"));
    ExpectNear(body.GetTransform().LocalPosition(), {4, 0, 0});
}

TEST_F(AnimationTest, PlayWithoutAClipIsAnError) {
    LogCapture capture;
    // Only this player's reference is dropped. Play must log the error, naming the object, and
    // leave the player stopped.
    animation.clip.reset();
    animation.Play();
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Animation on \"Actor\" has no clip"));
}

}  // namespace
}  // namespace engine::test
