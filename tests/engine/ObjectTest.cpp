#include "support/EngineFixture.h"
#include "Recorder.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Destruction = EngineTest;

TEST_F(Destruction, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = parent.CreateChild("Child");
    parent.AddComponent<Recorder>(log, "parent");
    child.AddComponent<Recorder>(log, "child");
    // Watching the child and its transform as well shows that destroying the parent takes the
    // whole subtree.
    Handle<GameObject> parentHandle(parent), childHandle(child);
    Handle<Transform> childTransform(child.GetTransform());
    Step();
    Take(log);

    Destroy(&parent);
    EXPECT_TRUE(parentHandle) << "still there until the frame's destroy step";
    EXPECT_TRUE(parent.IsDestroyPending());
    // Name lookup hides the object at once, although its handle still works and its hooks still
    // run in the coming frame.
    EXPECT_EQ(GameObject::Find("Parent"), nullptr) << "an object waiting for destruction is not found";

    Step();
    // Both objects get a last update. Then the whole tree is disabled before the first OnDestroy
    // runs, parent before child each time.
    EXPECT_THAT(Take(log), ElementsAre("parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate",
                                       "parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"));
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(childHandle.Get(), nullptr);
}

TEST_F(Destruction, DestroyImmediateIsImmediate) {
    GameObject& object = GameObject::Create("Object");
    Handle<Recorder> recorder(object.AddComponent<Recorder>(log, "a"));
    Take(log);

    DestroyImmediate(&object);
    EXPECT_THAT(Take(log), ElementsAre("a.OnDisable", "a.OnDestroy"));
    EXPECT_FALSE(recorder);
    // The scene's root list is already updated, without a frame in between.
    EXPECT_TRUE(Scenes().ActiveScene()->RootObjects().empty());
    Step();
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(Destruction, DestroyingAComponentLeavesItsObject) {
    GameObject& object = GameObject::Create("Object");
    auto& recorder = object.AddComponent<Recorder>(log, "a");
    Destroy(&recorder);
    // The reference is good only up to the next Step(), which frees the component; afterwards the
    // test asks the object instead.
    EXPECT_EQ(object.GetComponent<Recorder>(), &recorder) << "found until the destroy step";
    Step();
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("Object"), &object);
}

TEST_F(Destruction, ANeverWokenComponentGetsNoDestroyHook) {
    GameObject& object = GameObject::Create("Object");
    // Keeps the component from waking. OnDestroy is the counterpart of Awake, so a component that
    // had no Awake gets neither OnDisable nor OnDestroy.
    object.SetActive(false);
    object.AddComponent<Recorder>(log, "a");
    DestroyImmediate(&object);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(Destruction, ACallbackBoundThroughAHandleDoesNothingOnceTheTargetIsGone) {
    struct Counter : Component {
        int calls = 0;
        void Add(int amount) { calls += amount; }
    };
    GameObject& object = GameObject::Create("Object");
    Counter& counter = object.AddComponent<Counter>();
    // The callback holds the handle, not a raw pointer, so it can find out at the time of a call
    // whether the counter still exists.
    auto callback = Bind(Handle<Counter>(counter), &Counter::Add);
    callback(2);
    EXPECT_EQ(counter.calls, 2);

    DestroyImmediate(&object);
    callback(3);  // must not touch the freed component
}

TEST_F(Destruction, TheTransformCannotBeDestroyedAlone) {
    LogCapture capture;
    GameObject& object = GameObject::Create("Object");
    // Both ways of destroying are refused with an error, and the object is still found after a
    // frame.
    Destroy(&object.GetTransform());
    DestroyImmediate(&object.GetTransform());
    Step();
    EXPECT_EQ(GameObject::Find("Object"), &object);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot be destroyed on its own"));
}

TEST_F(Destruction, DestroyIsSafeOnNullAndTwice) {
    GameObject& object = GameObject::Create("Object");
    Handle<GameObject> handle(object);
    Destroy(nullptr);
    DestroyImmediate(nullptr);
    Destroy(&object);
    // A repeated request for a pending object changes nothing; the object is destroyed once.
    Destroy(&object);
    Step();
    EXPECT_FALSE(handle);
}

// Components that destroy things from inside their hooks.
struct SelfDestroyer : Component {
    // Chooses between removal in the middle of Update and removal at the frame's destroy step.
    bool immediate = false;
    void Update() override {
        if (immediate) DestroyImmediate(&GetGameObject());
        else Destroy(&GetGameObject());
    }
};
struct Chain : Component {
    // A handle, so that a target which is already gone yields nullptr, which Destroy accepts.
    Handle<GameObject> next;
    void OnDestroy() override { Destroy(next.Get()); }
};

TEST_F(Destruction, HooksMayDestroyTheirOwnObjectOrOthers) {
    GameObject& first = GameObject::Create("First");
    first.AddComponent<SelfDestroyer>().immediate = true;
    first.AddComponent<Recorder>(log, "first");  // after the destroyer: must not be updated
    GameObject& second = GameObject::Create("Second");
    second.AddComponent<SelfDestroyer>();
    second.AddComponent<Recorder>(log, "second");
    GameObject& third = GameObject::Create("Third");
    // Destroying second must also bring down third, through Chain's OnDestroy.
    second.AddComponent<Chain>().next = Handle<GameObject>(third);
    Handle<GameObject> firstHandle(first), secondHandle(second), thirdHandle(third);
    Take(log);

    Step();
    EXPECT_FALSE(firstHandle);
    EXPECT_FALSE(secondHandle);
    EXPECT_FALSE(thirdHandle) << "destroyed by an OnDestroy in the same destroy step";
    // First is torn down inside its own Update, so its recorder never logs an update. Second is
    // only marked: it finishes Update and LateUpdate and goes in the destroy step.
    EXPECT_THAT(log, ElementsAre("first.Start", "second.Start", "first.OnDisable", "first.OnDestroy", "second.Update",
                                 "second.LateUpdate", "second.OnDisable", "second.OnDestroy"));
}

TEST_F(Destruction, OnDestroyMayDestroyAnAncestorImmediately) {
    struct KillParent : Component {
        // The child is already being destroyed when this removes its parent, whose subtree
        // includes that same child. Parent() must still answer at this point, and the nested
        // teardown must cope with a child that is half gone.
        void OnDestroy() override { DestroyImmediate(GetGameObject().Parent()); }
    };
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = parent.CreateChild("Child");
    child.AddComponent<KillParent>();
    Handle<GameObject> parentHandle(parent);
    DestroyImmediate(&child);
    EXPECT_FALSE(parentHandle);
}

}  // namespace
}  // namespace engine::test
