#pragma once
// Push messaging and crash reporting. Events and completions may arrive on threads of the
// service's own; listeners must only record and log.
#include <functional>
#include <string>

namespace engine {

enum class PushDependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

// Name of a status as the log shows it ("Available", "UnavailableMissing", ...).
const char* ToString(PushDependencyStatus status);

class PushListener {
public:
    virtual ~PushListener() = default;
    virtual void OnTokenReceived(const std::string& token) = 0;
    virtual void OnMessageReceived(const std::string& from) = 0;
};

class PushService {
public:
    virtual ~PushService() = default;

    virtual void AddListener(PushListener* listener) = 0;
    virtual void RemoveListener(PushListener* listener) = 0;
    virtual void CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) = 0;
    // `done` runs once the subscription has ended, whatever its outcome.
    virtual void SubscribeTopic(const std::string& topic, std::function<void()> done) = 0;
    // The opposite: no more messages of the topic. `done` as for SubscribeTopic.
    virtual void UnsubscribeTopic(const std::string& topic, std::function<void()> done) = 0;
    virtual void SetCrashReportUserId(const std::string& userId) = 0;
};

}  // namespace engine
