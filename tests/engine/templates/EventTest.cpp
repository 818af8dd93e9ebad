/*
 * Exercises Event: calls set as data on named operations, listeners added as lambdas, and changes
 * made to both while an Invoke is running. The receivers and lambdas write into the shared
 * Journal, and the tests compare its entries with the expected order of calls. The last test
 * builds an event from field records through FieldConverter and checks its error messages.
 */
#include "engine/templates/Event.h"

#include "TemplateTestTypes.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class EventTest : public EngineTest {
protected:
    // The journal is shared by all receivers and outlives a single test, so entries left by an
    // earlier one would break the exact comparisons.
    void SetUp() override { Journal().clear(); }

    // The object's name is the prefix of its journal entries: a Ping on "First" is written as
    // "First.Ping".
    Receiver& MakeReceiver(const std::string& name) { return GameObject::Create(name).AddComponent<Receiver>(); }
};

TEST_F(EventTest, PersistentCallsRunBeforeListenersEachInTheOrderAdded) {
    Receiver& first = MakeReceiver("First");
    Receiver& second = MakeReceiver("Second");
    Event<int> changed;
    // A call holds its target, the operation's name and an optional argument given as text;
    // nullopt suits Ping, which takes none.
    changed.SetPersistentCalls({{&first, "Say", "a"}, {&second, "Ping", std::nullopt}});
    changed.AddListener([](int value) { Journal().push_back("one:" + std::to_string(value)); });
    changed.AddListener([](int value) { Journal().push_back("two:" + std::to_string(value)); });

    changed.Invoke(5);

    EXPECT_THAT(Journal(), ElementsAre("First.Say:a", "Second.Ping", "one:5", "two:5"));
}

TEST_F(EventTest, ACallToADestroyedTargetIsSkipped) {
    Receiver& gone = MakeReceiver("Gone");
    Receiver& kept = MakeReceiver("Kept");
    Event<> clicked;
    clicked.SetPersistentCalls({{&gone, "Ping", std::nullopt}, {&kept, "Ping", std::nullopt}});
    // Destroyed at once, so the target is already gone when Invoke reaches the call that still
    // names it.
    DestroyImmediate(&gone.GetGameObject());

    clicked.Invoke();

    EXPECT_THAT(Journal(), ElementsAre("Kept.Ping"));
}

TEST_F(EventTest, AListenerAddedDuringInvokeRunsNextTimeAndOneRemovedNoMore) {
    Event<> clicked;
    // Declared before the first listener because that lambda captures it by reference; the id is
    // filled in before Invoke runs the lambda.
    ListenerId second;
    clicked.AddListener([&] {
        Journal().push_back("first");
        clicked.RemoveListener(second);
        clicked.AddListener([] { Journal().push_back("added"); });
    });
    second = clicked.AddListener([] { Journal().push_back("second"); });

    // The first listener removes "second" before its turn and adds "added" while the pass is
    // running, so this pass journals "first" alone.
    clicked.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("first")) << "the removed listener's owner may be gone";

    Journal().clear();
    // The id was already removed during the first pass, so removing it again reports false. The
    // next pass runs the "added" listener from the first pass; the further one it adds waits in
    // turn, which is why "added" appears once.
    EXPECT_FALSE(clicked.RemoveListener(second));
    clicked.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("first", "added"));
}

TEST_F(EventTest, AListenerMayDestroyTheEventsOwner) {
    GameObject& owner = GameObject::Create("Owner");
    FakeButton& button = owner.AddComponent<FakeButton>();
    // The event is a member of the button, so this listener destroys the very event being invoked.
    // Invoke still has to run the remaining listener, and after it neither owner nor button may be
    // used, so the checks look at the journal and the scene.
    button.onClick.AddListener([&] { DestroyImmediate(&owner); });
    button.onClick.AddListener([] { Journal().push_back("after"); });

    button.onClick.Invoke();

    EXPECT_THAT(Journal(), ElementsAre("after"));
    EXPECT_EQ(Scenes().ActiveScene()->FindChild("Owner"), nullptr);
}

TEST_F(EventTest, RemoveAllListenersKeepsThePersistentCalls) {
    Receiver& target = MakeReceiver("Target");
    Event<> clicked;
    clicked.SetPersistentCalls({{&target, "Ping", std::nullopt}});
    clicked.AddListener([] { Journal().push_back("listener"); });

    clicked.RemoveAllListeners();
    clicked.Invoke();

    EXPECT_EQ(clicked.ListenerCount(), 0u);
    EXPECT_THAT(Journal(), ElementsAre("Target.Ping"));
}

TEST_F(EventTest, ACallWithABadArgumentIsLoggedAndTheOthersRun) {
    Receiver& target = MakeReceiver("Target");
    Event<> clicked;
    // Count takes an int: "lots" cannot be converted and its call fails, while "2" can and its
    // call must still run.
    clicked.SetPersistentCalls({{&target, "Count", "lots"}, {&target, "Count", "2"}});
    LogCapture log;

    clicked.Invoke();

    EXPECT_THAT(Journal(), ElementsAre("Target.Count:2"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The event call of \"Count\" on \"Target\" failed"));
}

// Bindings built in code go through the same converter as a template's.
TEST_F(EventTest, BindingRecordsBecomePersistentCalls) {
    GameObject& target = GameObject::Create("Target");
    target.AddComponent<EveryField>();
    target.AddComponent<Receiver>();
    // No component is named here, so one has to be found by its operation. EveryField was added
    // first but has no Count method, so the call goes to Receiver. The argument is a number here,
    // not text as in the calls above.
    FieldRecord binding{{"target", ObjectRef{&target}}, {"operation", "Count"}, {"argument", 4}};
    Event<> clicked;
    std::string error;

    ASSERT_TRUE(FieldConverter<Event<>>::From(FieldList{binding}, clicked, error)) << error;
    clicked.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("Target.Count:4")) << "the first component with the operation receives it";

    // Naming a component limits the binding to that type, and the target has no FakeButton,
    // although its Receiver could take the call.
    FieldRecord missing{{"target", ObjectRef{&target}}, {"operation", "Count"}, {"component", "TemplateTest.FakeButton"}};
    EXPECT_FALSE(FieldConverter<Event<>>::From(FieldList{missing}, clicked, error));
    EXPECT_THAT(error, HasSubstr("binding 0: the object \"Target\" has no TemplateTest.FakeButton"));

    FieldRecord empty{{"target", ObjectRef{}}, {"operation", "Ping"}};
    EXPECT_FALSE(FieldConverter<Event<>>::From(FieldList{empty}, clicked, error));
    EXPECT_THAT(error, HasSubstr("the target object reference is empty"));
    EXPECT_EQ(clicked.PersistentCalls().size(), 1u) << "a failed conversion leaves the event as it was";
}

}  // namespace
}  // namespace engine::test
