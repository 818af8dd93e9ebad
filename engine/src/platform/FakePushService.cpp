#include "engine/platform/FakePushService.h"

#include <algorithm>

namespace engine {

void FakePushService::AddListener(PushListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void FakePushService::RemoveListener(PushListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void FakePushService::CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) {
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
    const std::vector<PushListener*> listeners = listeners_;
    for (PushListener* listener : listeners) {
        // One removed by an earlier handler may be gone already.
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) event(*listener);
    }
}

}  // namespace engine
