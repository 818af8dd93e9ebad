#pragma once
// Test fake of the push SDK. Everything happens at once on the caller's thread: the dependency
// check answers `dependencyStatus`, subscriptions are recorded and completed, and the test
// raises the token and message events itself. One thread only.
#include "engine/core/ObserverList.h"
#include "engine/platform/PushService.h"

#include <string>
#include <vector>

namespace engine {

class FakePushService final : public PushService {
public:
    void AddListener(PushListener* listener) override;
    void RemoveListener(PushListener* listener) override;
    void CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) override;
    void SubscribeTopic(const std::string& topic, std::function<void()> done) override;
    void UnsubscribeTopic(const std::string& topic, std::function<void()> done) override;
    void SetCrashReportUserId(const std::string& userId) override;

    // Raise the events on every listener (handlers may add or remove listeners;
    // one removed during the broadcast is not called).
    void SendToken(const std::string& token);
    void SendMessage(const std::string& from);

    // The listeners in the order they were added.
    std::vector<PushListener*> Listeners() const;

    PushDependencyStatus dependencyStatus = PushDependencyStatus::Available;
    int dependencyChecks = 0;
    std::vector<std::string> subscriptions;  // every topic asked for, in order
    std::vector<std::string> unsubscriptions;  // every topic given up, in order
    std::string crashReportUserId;

private:
    void Broadcast(const std::function<void(PushListener&)>& event);

    ObserverList<PushListener*> listeners_;
};

}  // namespace engine
