/*
 * Stands in for a push service in memory: it records the calls it gets and lets its owner play
 * tokens and messages to the listeners. Requests complete before they return, with their callback
 * run on the caller's stack. Both Send methods go through Broadcast, which walks the listener
 * list.
 */
#include "engine/platform/FakePushService.h"

namespace engine {

void FakePushService::AddListener(PushListener* listener) { listeners_.AddUnique(listener); }

void FakePushService::RemoveListener(PushListener* listener) { listeners_.Remove(listener); }

std::vector<PushListener*> FakePushService::Listeners() const {
    std::vector<PushListener*> listed;
    // Collected through Notify, so the result holds the listeners a broadcast would reach at this
    // moment.
    listeners_.Notify([&](PushListener* listener) { listed.push_back(listener); });
    return listed;
}

void FakePushService::CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) {
    // Counted before the callback and even without one, so a handler already sees its own check
    // included.
    ++dependencyChecks;
    if (done) done(dependencyStatus);
}

void FakePushService::SubscribeTopic(const std::string& topic, std::function<void()> done) {
    subscriptions.push_back(topic);
    if (done) done();
}

void FakePushService::UnsubscribeTopic(const std::string& topic, std::function<void()> done) {
    unsubscriptions.push_back(topic);
    if (done) done();
}

void FakePushService::SetCrashReportUserId(const std::string& userId) { crashReportUserId = userId; }

void FakePushService::SendToken(const std::string& token) {
    Broadcast([&token](PushListener& listener) { listener.OnTokenReceived(token); });
}

void FakePushService::SendMessage(const std::string& from) {
    Broadcast([&from](PushListener& listener) { listener.OnMessageReceived(from); });
}

void FakePushService::Broadcast(const std::function<void(PushListener&)>& event) {
    // One removed by an earlier handler may be gone already: the list skips it.
    listeners_.Notify([&](PushListener* listener) { event(*listener); });
}

}  // namespace engine
