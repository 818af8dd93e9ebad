/*
 * Exercises an Animator that plays a named state and fires events as its normalized time passes
 * them. Make builds a one-state definition and attaches it to an actor whose components answer the
 * events; handlers write to a shared journal, which tests compare with the expected order. The
 * value of the "Direction" parameter acts as a signed speed, so one state can run forwards, stand
 * still or run backwards. Tests start a state with Play, usually with a start position, and then
 * step frames. The last test repeats the open and close run on an object made from a template.
 */
#include "engine/anim/Animator.h"

#include "../templates/TemplateTestTypes.h"
#include "engine/anim/CanvasGroup.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/templates/Templates.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Restarts the animator of its object from an animation event.
struct Replayer : Component {
    // The entry is journalled before the restart, so each run of the handler leaves a trace. The
    // state name must match the one that Directed gives.
    void Replay() {
        Journal().push_back("Replay");
        GetGameObject().GetComponent<Animator>()->Play("s", -1, 0);
    }
};
// Makes the method reachable under the name "Replay", which an animation event uses to call it. As
// a namespace-level object it registers before the tests run.
const ComponentRegistration<Replayer> kReplayer("AnimatorTest.Replayer",
                                                [](auto& type) { type.Operation("Replay", &Replayer::Replay); });

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Key times are fractions of the state's length, not seconds: in a state of 2 s, a key at 0.5 is
// reached after 1 s.
AnimationTrack Track(std::string path, AnimatedProperty property, std::vector<AnimationKey> keys) {
    return {std::move(path), property, std::move(keys)};
}

// The time is again a fraction from 0 to 1. When the event fires on the actor, the journal gets
// "Actor.Say:" followed by the text.
AnimationEvent Say(float time, EventDirection direction, std::string text) {
    return {time, direction, "Say", std::move(text)};
}

// A state "s" of `length` seconds with events only, played in the direction of "Direction".
AnimatorState Directed(float length, std::vector<AnimationEvent> events) {
    AnimatorState state;
    state.name = "s";
    state.length = length;
    // The parameter's value multiplies the pace, and its sign picks the direction. The definition
    // passed to Make needs a parameter of this name.
    state.speedParameter = "Direction";
    state.events = std::move(events);
    return state;
}

// "Actor" (a Receiver, the animator) with a child "Body" (a CanvasGroup).
class AnimatorTest : public EngineTest {
protected:
    // The journal is shared between tests and not a member of the fixture, so entries of an
    // earlier test would otherwise leak in.
    void SetUp() override { Journal().clear(); }

    // Call it once per test, as it adds components to the same two objects. The CanvasGroup goes
    // on Body, not on the actor, which the missing-group test relies on.
    Animator& Make(AnimatorState state, std::vector<AnimatorParameter> parameters = {{"Direction", 1}}) {
        auto definition = std::make_shared<AnimatorDefinition>();
        definition->parameters = std::move(parameters);
        definition->states.push_back(std::move(state));
        actor.AddComponent<Receiver>();
        actor.AddComponent<Replayer>();
        body.AddComponent<CanvasGroup>();
        Animator& animator = actor.AddComponent<Animator>();
        animator.SetDefinition(definition);
        return animator;
    }

    GameObject& actor = GameObject::Create("Actor");
    GameObject& body = actor.CreateChild("Body");
};

TEST_F(AnimatorTest, TracksInterpolateBetweenTheirKeys) {
    AnimatorState state;
    state.name = "move";
    state.length = 2;
    state.tracks = {Track("", AnimatedProperty::Position, {{0, {0, 0, 0}}, {0.5f, {10, 0, 0}}, {1, {10, 20, 0}}}),
                    Track("Body", AnimatedProperty::Scale, {{0, {1, 1, 1}}, {1, {3, 3, 3}}}),
                    Track("Body", AnimatedProperty::Rotation, {{0, {0, 0, 0}}, {1, {0, 0, 80}}}),
                    Track("Body", AnimatedProperty::Alpha, {{0, {0, 0, 0}}, {0.5f, {1, 0, 0}}})};
    Animator& animator = Make(state);
    animator.Play("move");

    struct Expected {
        float time;
        Vector3 position, scale;
        float angle, alpha;
    };
    // Each row is one step of 0.5 s in a state of 2 s, so time grows by 0.25. At 0.25 the position
    // is halfway to its key at 0.5, giving x = 5, while the scale is a quarter along, 1 + 2 × 0.25
    // = 1.5. Alpha has its last key at 0.5 and holds 1 from there.
    const Expected table[] = {
        {0.25f, {5, 0, 0}, {1.5f, 1.5f, 1.5f}, 20, 0.5f},
        {0.5f, {10, 0, 0}, {2, 2, 2}, 40, 1},
        {0.75f, {10, 10, 0}, {2.5f, 2.5f, 2.5f}, 60, 1},
        {1, {10, 20, 0}, {3, 3, 3}, 80, 1},
        {1, {10, 20, 0}, {3, 3, 3}, 80, 1},  // held at the end
    };
    for (const Expected& expected : table) {
        Step(0.5);
        SCOPED_TRACE(expected.time);
        EXPECT_FLOAT_EQ(animator.NormalizedTime(), expected.time);
        ExpectNear(actor.GetTransform().LocalPosition(), expected.position);
        ExpectNear(body.GetTransform().LocalScale(), expected.scale);
        EXPECT_NEAR(body.GetTransform().LocalEulerAngles().z, expected.angle, 1e-3f);
        EXPECT_FLOAT_EQ(body.GetComponent<CanvasGroup>()->Alpha(), expected.alpha);
    }
    EXPECT_FALSE(animator.IsPlaying());
    EXPECT_EQ(animator.CurrentStateName(), "move");
}

// The events of the popups' animation: forwards it ends in "opened", backwards in "closed".
AnimatorState PopupLike() {
    // The list is deliberately out of time order. Each end has an event for one direction only, so
    // arriving at an end and leaving it can be told apart.
    return Directed(0.5f, {Say(1, EventDirection::Forward, "opened"), Say(0, EventDirection::Backward, "closed"),
                           Say(0.4f, EventDirection::Forward, "forward-only"), Say(0.2f, EventDirection::Both, "both")});
}

TEST_F(AnimatorTest, AForwardRunFromItsStartReachesTheEndAndFiresTheEndEventOnce) {
    Animator& animator = Make(PopupLike());
    animator.SetFloat("Direction", 1);
    animator.Play("s", -1, 0.3f);

    Steps(3);  // 0.3 -> 0.9: 0.2 per frame
    EXPECT_NEAR(animator.NormalizedTime(), 0.9f, 1e-5f);
    EXPECT_TRUE(animator.IsPlaying());
    // The event at 0.2 lies behind the start at 0.3 and is not fired, since playing from the
    // middle does not catch up on earlier events.
    EXPECT_THAT(Journal(), ElementsAre("Actor.Say:forward-only"));

    // More frames than needed: one reaches 1, and the rest show that "opened" does not fire again
    // while the state is held there.
    Steps(5);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1);
    EXPECT_FALSE(animator.IsPlaying());
    EXPECT_THAT(Journal(), ElementsAre("Actor.Say:forward-only", "Actor.Say:opened"));
}

TEST_F(AnimatorTest, ABackwardRunFromTheMiddleFiresOnlyTheBackwardEnd) {
    Animator& animator = Make(PopupLike());
    animator.SetFloat("Direction", -1);
    animator.Play("s", -1, 0.5f);

    // Runs 0.5, 0.3, 0.1 and then 0, clamped. It passes 0.4 too, but that event is for forward
    // runs and stays silent.
    Steps(6);

    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0);
    EXPECT_FALSE(animator.IsPlaying());
    EXPECT_THAT(Journal(), ElementsAre("Actor.Say:both", "Actor.Say:closed"));
}

TEST_F(AnimatorTest, EventsCrossedInOneStepFireInTheOrderCrossed) {
    Animator& animator = Make(Directed(1, {Say(0.6f, EventDirection::Both, "0.6"), Say(0.2f, EventDirection::Both, "0.2"),
                                           Say(0.4f, EventDirection::Both, "0.4")}));
    animator.Play("s", -1, 0);
    // One step of 2 s overshoots the 1 s state, so the three events are crossed in a single frame
    // and must come out by time, not by their order in the list.
    Step(2);
    EXPECT_THAT(Journal(), ElementsAre("Actor.Say:0.2", "Actor.Say:0.4", "Actor.Say:0.6"));

    Journal().clear();
    // No new Play is needed: the state rests at 1, and a negative speed takes it back through the
    // same events in reverse.
    animator.SetFloat("Direction", -1);
    Step(2);
    EXPECT_THAT(Journal(), ElementsAre("Actor.Say:0.6", "Actor.Say:0.4", "Actor.Say:0.2"));
}

TEST_F(AnimatorTest, TheSpeedParameterSetsDirectionAndPace) {
    Animator& animator = Make(Directed(1, {}));
    EXPECT_FLOAT_EQ(animator.GetFloat("Direction"), 1) << "the definition's default";
    animator.Play("s", -1, 0.5f);

    animator.SetFloat("Direction", 0);
    Step(0.1);
    // A speed of 0 counts as not playing, although the state is still current and keeps its
    // position.
    EXPECT_FALSE(animator.IsPlaying());
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);

    animator.SetFloat("Direction", 2);
    Step(0.1);
    // 0.1 s at speed 2 covers 0.2 of the 1 s state: 0.5 + 0.2 = 0.7.
    EXPECT_NEAR(animator.NormalizedTime(), 0.7f, 1e-5f);
    Step(1);
    EXPECT_FALSE(animator.IsPlaying());

    animator.SetFloat("Direction", -1);
    EXPECT_TRUE(animator.IsPlaying()) << "at the end, the other direction moves again";
    Step(0.25);
    EXPECT_NEAR(animator.NormalizedTime(), 0.75f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
    Animator& animator = Make(Directed(1, {}));
    // Starting at 0.5 makes a wrongly accepted call visible, because a restart would move the time
    // to 0.
    animator.Play("s", -1, 0.5f);
    LogCapture log;

    animator.Play("missing");
    animator.Play("s", 1, 0);
    animator.SetFloat("Speed", 3);

    // Reading an unknown parameter gives 0, and the refused SetFloat did not create it.
    EXPECT_EQ(animator.GetFloat("Speed"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Animator on \"Actor\" has no state \"missing\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "there is no layer 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on \"Actor\" has no parameter \"Speed\""));
    EXPECT_EQ(animator.CurrentStateName(), "s");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, OnlyAnEnabledAnimatorOnAnActiveObjectAdvances) {
    Animator& animator = Make(Directed(1, {}));
    animator.Play("s");

    animator.SetEnabled(false);
    Step(0.25);
    // Play is accepted before the animator is disabled, and the time lost while disabled is not
    // made up later: the next enabled step lands on 0.25, not 0.5.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0);

    animator.SetEnabled(true);
    Step(0.25);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);

    actor.SetActive(false);
    Step(0.25);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, RebindStopsAndRestoresTheParameters) {
    Animator& animator = Make(Directed(1, {}));
    animator.SetFloat("Direction", -1);
    animator.Play("s", -1, 0.5f);

    animator.Rebind();

    // No state is current after Rebind, so the name is empty and the following step has nothing to
    // advance. The parameter returns from −1 to its default of 1.
    EXPECT_EQ(animator.CurrentStateName(), "");
    EXPECT_FALSE(animator.IsPlaying());
    EXPECT_FLOAT_EQ(animator.GetFloat("Direction"), 1);
    Step();
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0);
}

// The parameter is the name of the handler that destroys the actor. It serves both as the event's
// function and as the expected journal text.
class AnimatorDestroyedByAnEvent : public AnimatorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AnimatorDestroyedByAnEvent, SkipsTheRestOfTheStep) {
    const std::string destroy = GetParam();
    // One "Ping" shares the destroying event's time and one comes later, so the test covers both
    // the rest of the same moment and the rest of the step.
    Animator& animator = Make(Directed(1, {{0.5f, EventDirection::Both, destroy, std::nullopt},
                                           {0.5f, EventDirection::Both, "Ping", std::nullopt},
                                           {0.8f, EventDirection::Both, "Ping", std::nullopt}}));
    animator.Play("s");

    // The first step crosses the three events. From here on the animator and the actor may be
    // gone, so the checks use the journal and the scene instead of those references.
    Step(1);
    Step(1);

    EXPECT_THAT(Journal(), ElementsAre("Actor." + destroy));
    EXPECT_EQ(Scenes().ActiveScene()->FindChild("Actor"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(DeferredAndImmediate, AnimatorDestroyedByAnEvent,
                         ::testing::Values("DestroyObject", "DestroyObjectNow"));

TEST_F(AnimatorTest, AHandlerThatPlaysAgainEndsTheStep) {
    Animator& animator = Make(Directed(1, {{0.5f, EventDirection::Both, "Replay", std::nullopt},
                                           {0.6f, EventDirection::Both, "Ping", std::nullopt}}));
    animator.Play("s");

    // The step would cross both events, but the restart at 0.5 cancels what is left of it: "Ping"
    // at 0.6 is not fired, and the time is exactly 0 with no remainder added.
    Step(1);
    EXPECT_THAT(Journal(), ElementsAre("Replay"));
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0);

    Step(0.3);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.3f);
    EXPECT_THAT(Journal(), ElementsAre("Replay"));
}

TEST_F(AnimatorTest, AnAlphaTrackWithoutCanvasGroupIsReportedAndSkipped) {
    AnimatorState state = Directed(1, {});
    // An empty path targets the animator's own object, which has no CanvasGroup here. The valid
    // track comes second to show that the skipped one does not end the pass.
    state.tracks = {Track("", AnimatedProperty::Alpha, {{0, {0, 0, 0}}}),
                    Track("Body", AnimatedProperty::Scale, {{0, {2, 2, 2}}})};
    Animator& animator = Make(state);
    LogCapture log;

    animator.Play("s");
    Step();

    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the object \"Actor\" has no CanvasGroup for its alpha track"));
    ExpectNear(body.GetTransform().LocalScale(), {2, 2, 2});
}

// The popups' convention, on an animator described by a template.
TEST_F(AnimatorTest, ThePopupTemplateOpensForwardsAndClosesBackwards) {
    Templates library(ResourcesFolder());
    GameObject& mainPanel = GameObject::Create("MainPanel", TransformKind::Rect);
    auto made = library.Instantiate("templates/test/Popup", &mainPanel);
    ASSERT_TRUE(made) << made.Error();
    Animator* animator = made->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // The template leaves its animator disabled, so it has to be enabled before the steps below
    // can move it.
    EXPECT_FALSE(animator->Enabled());
    GameObject* panel = made->FindChild("Panel");
    auto* group = panel->GetComponent<CanvasGroup>();

    animator->SetEnabled(true);
    animator->SetFloat("Direction", 1);
    animator->Play("popup_animation", -1, 0.3f);
    Step();  // 0.1 s of 0.5 s: 0.3 -> 0.5
    ExpectNear(panel->GetTransform().LocalScale(), {0.5f, 0.5f, 1});
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    // Reaches 1 after three of these frames (0.7, 0.9, 1); the other two confirm that "opened"
    // fires just once.
    Steps(5);
    EXPECT_THAT(Journal(), ElementsAre("Popup.Say:opened"));
    ExpectNear(panel->GetTransform().LocalScale(), {1, 1, 1});

    Journal().clear();
    animator->SetFloat("Direction", -1);
    animator->Play("popup_animation", -1, 0.5f);
    // Two frames go from 0.5 to 0.1, short of the end, so nothing is journalled yet. The next
    // frame arrives at 0 and fires "closed".
    Steps(2);
    EXPECT_THAT(Journal(), IsEmpty());
    Steps(4);
    EXPECT_THAT(Journal(), ElementsAre("Popup.Say:closed"));
    ExpectNear(panel->GetTransform().LocalScale(), {0, 0, 1});
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
}

}  // namespace
}  // namespace engine::test
