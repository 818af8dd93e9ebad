/*
 * Checks which hooks run, and when, as components and their objects are added, activated,
 * disabled, moved and destroyed. Recorder components write lines such as "a.Awake" to the
 * fixture's log, and Take hands over the lines so far and empties it, so the next check sees just
 * what came after. Awake, OnEnable and OnDisable follow directly from the change that causes them,
 * unless a ConstructionScope holds them back or the object is destroyed through Destroy. Start,
 * Update, LateUpdate and the end of an object passed to Destroy wait for a Step.
 */
#include "support/EngineFixture.h"
#include "Recorder.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Lifecycle = EngineTest;

TEST_F(Lifecycle, HooksRunInOrderThroughAComponentsLife) {
    GameObject& object = GameObject::Create("Object");
    // Lets the test ask at the end whether the object is gone; the plain reference must not be
    // used after the destroy.
    Handle<GameObject> handle(object);

    struct StepCase {
        const char* what;
        std::function<void()> act;
        CallLog expected;
    };
    // The steps share one object and build on each other, so their order matters. Reactivating
    // gives OnEnable without a second Awake or Start, and an object asked to be destroyed still
    // gets Update and LateUpdate in that frame before OnDisable and OnDestroy.
    const StepCase steps[] = {
        {"added to an active object", [&] { object.AddComponent<Recorder>(log, "a"); },
         {"a.Awake", "a.OnEnable"}},
        {"first frame", [&] { Step(); }, {"a.Start", "a.Update", "a.LateUpdate"}},
        {"second frame", [&] { Step(); }, {"a.Update", "a.LateUpdate"}},
        {"deactivated", [&] { object.SetActive(false); }, {"a.OnDisable"}},
        {"frame while inactive", [&] { Step(); }, {}},
        {"reactivated", [&] { object.SetActive(true); }, {"a.OnEnable"}},
        {"disabled", [&] { object.GetComponent<Recorder>()->SetEnabled(false); }, {"a.OnDisable"}},
        {"enabled", [&] { object.GetComponent<Recorder>()->SetEnabled(true); }, {"a.OnEnable"}},
        {"destroy asked", [&] { Destroy(&object); }, {}},
        {"frame of the destroy", [&] { Step(); }, {"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}},
        {"after", [&] { Step(); }, {}},
    };
    for (const StepCase& step : steps) {
        step.act();
        EXPECT_EQ(Take(log), step.expected) << step.what;
    }
    EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, AnInactiveObjectsComponentsWakeWhenItIsFirstActivated) {
    GameObject& object = GameObject::Create("Object");
    // Switched off before the component is added, so that Awake is held back; a frame passing does
    // not release it.
    object.SetActive(false);
    object.AddComponent<Recorder>(log, "a");
    Step();
    EXPECT_THAT(Take(log), IsEmpty());

    object.SetActive(true);
    EXPECT_THAT(Take(log), ElementsAre("a.Awake", "a.OnEnable"));
    Step();
    EXPECT_THAT(Take(log), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, StartWaitsUntilTheComponentIsEnabledAndRunsOnce) {
    GameObject& object = GameObject::Create("Object");
    auto& recorder = object.AddComponent<Recorder>(log, "a");
    // Awake and OnEnable already ran inside AddComponent, but Start had to wait for a frame, and
    // the component is disabled by the time one comes.
    recorder.SetEnabled(false);
    Step();
    EXPECT_THAT(Take(log), ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));

    recorder.SetEnabled(true);
    Step();
    // Switching off and on between frames gives OnDisable and OnEnable at once, but the following
    // frame goes straight to Update because Start has already run.
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    Step();
    EXPECT_THAT(Take(log), ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable",
                                       "a.OnEnable", "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, AComponentAddedDuringUpdateStartsInTheNextFrame) {
    struct Spawner : Component {
        CallLog* log = nullptr;
        bool spawned = false;
        void Update() override {
            // Without this guard the second Step would spawn another object and add its lines to
            // the log.
            if (spawned) return;
            spawned = true;
            GameObject::Create("Spawned").AddComponent<Recorder>(*log, "spawned");
        }
    };
    GameObject::Create("Spawner").AddComponent<Spawner>().log = &log;
    Step();
    // The new component wakes inside the running Update, yet gets neither Start nor LateUpdate in
    // that frame.
    EXPECT_THAT(Take(log), ElementsAre("spawned.Awake", "spawned.OnEnable"));
    Step();
    EXPECT_THAT(Take(log), ElementsAre("spawned.Start", "spawned.Update", "spawned.LateUpdate"));
}

TEST_F(Lifecycle, ActivationPropagatesToDescendantsThatAreActiveThemselves) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = parent.CreateChild("Child");
    GameObject& grandchild = child.CreateChild("Grandchild");
    parent.AddComponent<Recorder>(log, "parent");
    child.AddComponent<Recorder>(log, "child");
    // Inactive before its Recorder is added, so the grandchild has not woken when the set-up lines
    // are dropped below.
    grandchild.SetActive(false);
    grandchild.AddComponent<Recorder>(log, "grandchild");
    Take(log);

    parent.SetActive(false);
    EXPECT_THAT(Take(log), ElementsAre("parent.OnDisable", "child.OnDisable"));
    // The parent's state shows in ActiveInHierarchy, while the child's own flag, ActiveSelf, stays
    // true.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    grandchild.SetActive(true);  // still under an inactive parent
    EXPECT_THAT(Take(log), IsEmpty());
    EXPECT_FALSE(grandchild.ActiveInHierarchy());

    parent.SetActive(true);
    // Parents come before their children. The grandchild is active in the tree for the first time,
    // so it alone gets Awake before OnEnable.
    EXPECT_THAT(Take(log), ElementsAre("parent.OnEnable", "child.OnEnable", "grandchild.Awake", "grandchild.OnEnable"));
    EXPECT_TRUE(grandchild.ActiveInHierarchy());
}

TEST_F(Lifecycle, MovingUnderAnInactiveParentDisables) {
    GameObject& inactive = GameObject::Create("Inactive");
    inactive.SetActive(false);
    GameObject& object = GameObject::Create("Object");
    object.AddComponent<Recorder>(log, "a");
    Take(log);

    // Moving counts like a change of activation: the object's own flag is untouched, and moving
    // back out enables it again without another Awake.
    object.SetParent(&inactive);
    EXPECT_THAT(Take(log), ElementsAre("a.OnDisable"));
    object.SetParent(nullptr);
    EXPECT_THAT(Take(log), ElementsAre("a.OnEnable"));
}

TEST_F(Lifecycle, ConstructionScopeWakesTheTreeOnceItIsBuilt) {
    struct Reader : Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Reader* reader = nullptr;
    {
        ConstructionScope scope;
        GameObject& root = GameObject::Create("Root");
        root.AddComponent<Recorder>(log, "root");
        GameObject& child = root.CreateChild("Child");
        reader = &child.AddComponent<Reader>();
        // Set after AddComponent on purpose: without the scope Awake would already have run and
        // seen 0, but here it waits and sees 7.
        reader->value = 7;
        GameObject& hidden = root.CreateChild("Hidden");
        hidden.AddComponent<Recorder>(log, "hidden");
        // Switched off before the scope closes, so this object does not wake and its Recorder is
        // missing from the lines expected below.
        hidden.SetActive(false);
        {
            // Closing this nested scope wakes nothing; the outer one is still open.
            ConstructionScope inner;
            child.AddComponent<Recorder>(log, "child");
        }
        EXPECT_THAT(log, IsEmpty()) << "nothing wakes before the outermost scope closes";
    }
    EXPECT_THAT(Take(log), ElementsAre("root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"));
    EXPECT_EQ(reader->seenInAwake, 7);
}

TEST_F(Lifecycle, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    LogCapture capture;
    GameObject& object = GameObject::Create("Faulty");
    object.AddComponent<Recorder>(log, "a").throwInUpdate = true;
    GameObject::Create("Other").AddComponent<Recorder>(log, "b");
    Take(log);

    Step();
    // The hooks run phase by phase across both objects, not object by object. The exception in
    // a.Update stops neither b.Update nor the LateUpdate of the component that threw.
    EXPECT_THAT(Take(log), ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Update on \"Faulty\" threw: update failed"));
}

}  // namespace
}  // namespace engine::test
