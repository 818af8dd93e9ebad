// The one observer list and the alive token: order, removal and addition while observers are
// told, a list destroyed by its own observer, threads.
#include "engine/core/AliveToken.h"
#include "engine/core/ObserverList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::AliveToken;
using engine::AliveWatch;
using engine::ObserverId;
using engine::ObserverList;
using ::testing::ElementsAre;

using Handlers = ObserverList<std::function<void(std::vector<std::string>&)>>;

std::vector<std::string> Told(const Handlers& list) {
    std::vector<std::string> told;
    list.Notify([&](const auto& handler) { handler(told); });
    return told;
}

TEST(ObserverList, ObserversAreToldInOrderAndRemovedByIdOrByValue) {
    Handlers list;
    const ObserverId a = list.Add([](auto& told) { told.push_back("a"); });
    const ObserverId b = list.Add([](auto& told) { told.push_back("b"); });
    list.Add([](auto& told) { told.push_back("c"); });
    EXPECT_TRUE(a && b && !(a == b));
    EXPECT_THAT(Told(list), ElementsAre("a", "b", "c"));

    EXPECT_TRUE(list.Remove(b));
    EXPECT_FALSE(list.Remove(b)) << "removed already";
    EXPECT_FALSE(list.Remove(ObserverId{})) << "names none";
    EXPECT_THAT(Told(list), ElementsAre("a", "c"));
    EXPECT_EQ(list.Size(), 2u);

    int first = 0, second = 0;
    ObserverList<int*> pointers;
    EXPECT_TRUE(pointers.AddUnique(&first));
    EXPECT_FALSE(pointers.AddUnique(&first)) << "registered once";
    EXPECT_TRUE(pointers.AddUnique(&second));
    EXPECT_TRUE(pointers.Remove(&first));
    EXPECT_FALSE(pointers.Contains(&first));
    EXPECT_TRUE(pointers.Contains(&second));
    pointers.Clear();
    EXPECT_TRUE(pointers.Empty());
}

// While the observers are told, each change is seen at once by removal and from the next
// notification by addition.
TEST(ObserverList, ChangesDuringANotification) {
    Handlers list;
    ObserverId later, self;
    list.Add([&](auto& told) {
        told.push_back("first");
        list.Remove(later);
        list.Add([](auto& told) { told.push_back("added"); });
    });
    self = list.Add([&](auto& told) {
        told.push_back("self");
        list.Remove(self);
    });
    later = list.Add([](auto& told) { told.push_back("later"); });

    EXPECT_THAT(Told(list), ElementsAre("first", "self")) << "the removed one's owner may be gone";
    EXPECT_THAT(Told(list), ElementsAre("first", "added"));
}

TEST(ObserverList, AnObserverMayDestroyTheList) {
    std::vector<std::string> told;
    auto list = std::make_unique<ObserverList<std::function<void()>>>();
    list->Add([&] {
        told.push_back("destroys");
        list.reset();
    });
    list->Add([&] { told.push_back("after"); });
    const ObserverList<std::function<void()>>* notified = list.get();
    notified->Notify([](const auto& handler) { handler(); });
    EXPECT_THAT(told, ElementsAre("destroys", "after"));

    // A snapshot taken before the list goes notifies what it holds.
    ObserverList<std::function<void()>> kept;
    kept.Add([&] { told.push_back("kept"); });
    std::optional<ObserverList<std::function<void()>>> gone(kept);
    const auto snapshot = gone->Take();
    gone.reset();
    told.clear();
    EXPECT_EQ(snapshot.Notify([](const auto& handler) { handler(); }), 1u);
    EXPECT_THAT(told, ElementsAre("kept"));
}

// A removed callable's captures go outside the list's lock, so their destructor may use the
// list (a handler owning an object that unregisters itself as it goes).
TEST(ObserverList, ARemovedObserversCapturesMayUseTheListAsTheyGo) {
    ObserverList<std::function<void()>> list;
    struct UsesList {
        ObserverList<std::function<void()>>* list;
        ~UsesList() { list->Size(); }
    };
    auto owner = std::make_shared<UsesList>(UsesList{&list});
    const std::weak_ptr<UsesList> watched = owner;
    const ObserverId id = list.Add([held = std::move(owner)] {});
    EXPECT_TRUE(list.Remove(id));  // would deadlock if released under the lock
    EXPECT_TRUE(watched.expired());
}

TEST(ObserverList, ACopyHoldsTheSameObserversAndChangesOnItsOwn) {
    Handlers list;
    const ObserverId a = list.Add([](auto& told) { told.push_back("a"); });
    Handlers copy = list;
    EXPECT_TRUE(copy.Remove(a)) << "same ids";
    copy.Add([](auto& told) { told.push_back("b"); });
    EXPECT_THAT(Told(list), ElementsAre("a"));
    EXPECT_THAT(Told(copy), ElementsAre("b"));
    list = copy;
    EXPECT_THAT(Told(list), ElementsAre("b"));
}

// Observers added and removed on some threads while others notify: nothing torn, and every
// observer that stays is told by every notification that begins after it was added.
TEST(ObserverList, ThreadsChangeAndNotifyAtOnce) {
    ObserverList<std::function<void()>> list;
    std::atomic<int> stayingCalls{0};
    list.Add([&] { stayingCalls.fetch_add(1); });
    std::atomic<bool> stop{false};
    std::vector<std::thread> changers;
    for (int t = 0; t < 2; ++t)
        changers.emplace_back([&] {
            while (!stop) list.Remove(list.Add([] {}));
        });
    constexpr int kNotifications = 2000;
    std::thread notifier([&] {
        for (int i = 0; i < kNotifications; ++i) list.Notify([](const auto& handler) { handler(); });
    });
    notifier.join();
    stop = true;
    for (std::thread& changer : changers) changer.join();
    EXPECT_EQ(stayingCalls.load(), kNotifications);
    EXPECT_EQ(list.Size(), 1u);
}

TEST(AliveToken, AWatchSeesItsOwnerGoAndACopyIsANewLife) {
    std::optional<AliveToken> token(std::in_place);
    const AliveWatch watch = token->Watch();
    EXPECT_TRUE(watch);
    EXPECT_FALSE(AliveWatch()) << "watches nothing";

    std::optional<AliveToken> copy(*token);
    const AliveWatch copyWatch = copy->Watch();
    token.reset();
    EXPECT_FALSE(watch);
    EXPECT_TRUE(copyWatch) << "the copy lives on";
    *copy = AliveToken();
    EXPECT_TRUE(copyWatch) << "an assignment keeps the object's own life";
    copy.reset();
    EXPECT_FALSE(copyWatch);
}

}  // namespace
