#pragma once
// The desktop's stand-in for the push-messaging and crash-reporting SDK. The installation's
// registration token is made once per data directory (random, kept in "push_token" there,
// readable by its owner only) and never logged. Like the SDK, the service raises its events and
// completes its tasks on a thread of its own, one at a time and in the order they were asked
// for: each listener receives the token once after AddListener, Deliver() raises a message
// event, and the `done` callbacks run there too. Every operation may be called from any
// thread, handlers included. After RemoveListener returns, the listener is not called again
// (when a handler removes its own listener, after that handler returns).
#include "engine/platform/PushService.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class DesktopPushService final : public PushService {
public:
    static constexpr const char* kTokenFileName = "push_token";

    // Reads the installation's token from `dataDirectory`, or makes one and keeps it there.
    explicit DesktopPushService(const std::filesystem::path& dataDirectory);
    // Runs what was asked before (so every `done` runs once), then stops the thread.
    ~DesktopPushService() override;
    DesktopPushService(const DesktopPushService&) = delete;
    DesktopPushService& operator=(const DesktopPushService&) = delete;

    void AddListener(PushListener* listener) override;
    void RemoveListener(PushListener* listener) override;
    // Answers Available.
    void CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) override;
    // Records the topic; a name that is not 1 to 900 of [A-Za-z0-9-_.~%] is refused with a
    // warning. `done` runs in both cases.
    void SubscribeTopic(const std::string& topic, std::function<void()> done) override;
    void UnsubscribeTopic(const std::string& topic, std::function<void()> done) override;
    void SetCrashReportUserId(const std::string& userId) override;

    // A push message from `from` arrives: every listener's OnMessageReceived.
    void Deliver(const std::string& from);
    // Blocks until everything asked so far has run. Not from the service's own thread.
    void WaitUntilIdle();

    std::vector<std::string> Subscriptions() const;
    std::string CrashReportUserId() const;

private:
    void Post(std::function<void()> task);
    void Run();
    bool IsListening(PushListener* listener) const;
    // Calls `event` on the listener unless it has been removed meanwhile.
    void Notify(PushListener* listener, const std::function<void(PushListener&)>& event);

    const std::string token_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool running_ = false;  // a task is running
    bool stopping_ = false;
    std::vector<PushListener*> listeners_;
    std::vector<std::string> subscriptions_;
    std::string crashReportUserId_;

    std::mutex handlerMutex_;  // held while a listener's handler runs
    std::thread thread_;
};

}  // namespace engine
