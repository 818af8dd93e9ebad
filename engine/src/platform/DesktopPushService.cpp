/*
 * Runs push events and completion callbacks on one worker thread. Public calls queue tasks, and
 * Run takes them in order, so callbacks come one at a time in the order they were posted. mutex_
 * guards the queue, the lists and the flags and is free while a task runs, so a callback may post
 * more work. handlerMutex_ is held around each listener event, which lets RemoveListener wait for
 * a running one.
 */
#include "engine/platform/DesktopPushService.h"

#include "KeptRandomId.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace engine {
namespace {

constexpr std::size_t kTokenLength = 64;

bool IsTopicName(const std::string& topic) {
    return !topic.empty() && topic.size() <= 900 && std::all_of(topic.begin(), topic.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.' || c == '~' || c == '%';
           });
}

}  // namespace

const char* ToString(PushDependencyStatus status) {
    switch (status) {
        case PushDependencyStatus::Available: return "Available";
        case PushDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case PushDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case PushDependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case PushDependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case PushDependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case PushDependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case PushDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the named ones. With no default case, compilers can warn
    // when a new status is left out above.
    return "UnavailableOther";
}

// The worker may run as soon as thread_ is built, so the members it uses must be declared before
// thread_: members are initialized in declaration order, not in the order written here.
DesktopPushService::DesktopPushService(const std::filesystem::path& dataDirectory)
    : token_(KeptRandomId(dataDirectory / kTokenFileName, kTokenLength, "push registration token")), thread_([this] { Run(); }) {}

// Run leaves only once the queue is empty, so tasks still waiting are carried out before the join
// returns, and whatever they use must still exist. A callback must not destroy the service, since
// the worker cannot join itself.
DesktopPushService::~DesktopPushService() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void DesktopPushService::AddListener(PushListener* listener) {
    {
        std::lock_guard lock(mutex_);
        // Adding a listener again changes nothing and sends it no second token.
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
        listeners_.push_back(listener);
    }
    Post([this, listener] { Notify(listener, [this](PushListener& l) { l.OnTokenReceived(token_); }); });
}

void DesktopPushService::RemoveListener(PushListener* listener) {
    {
        std::lock_guard lock(mutex_);
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    }
    // Wait for a handler that is running now, unless that handler is the caller.
    if (std::this_thread::get_id() != thread_.get_id()) {
        // Taking the lock is the whole wait. Notify checks the list under this same mutex, so
        // afterwards no event of the removed listener is running or will start, and the caller may
        // destroy it. The caller must not hold a lock that a handler needs, or both wait forever.
        std::lock_guard wait(handlerMutex_);
    }
}

void DesktopPushService::CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) {
    Post([done = std::move(done)] { done(PushDependencyStatus::Available); });
}

// `done` may be empty, and it is called for a refused topic name as well.
void DesktopPushService::SubscribeTopic(const std::string& topic, std::function<void()> done) {
    Post([this, topic, done = std::move(done)] {
        if (IsTopicName(topic)) {
            {
                std::lock_guard lock(mutex_);
                subscriptions_.push_back(topic);
            }
            log::Debug("push: subscribed to topic {0}", topic);
        } else {
            log::Warning("push: not subscribed to \"{0}\": a topic name is 1 to 900 of the characters "
                         "A-Z a-z 0-9 - _ . ~ %",
                         topic);
        }
        if (done) done();
    });
}

void DesktopPushService::UnsubscribeTopic(const std::string& topic, std::function<void()> done) {
    Post([this, topic, done = std::move(done)] {
        {
            std::lock_guard lock(mutex_);
            // Removes each copy, as a topic subscribed twice is listed twice; an unknown topic
            // changes nothing.
            std::erase(subscriptions_, topic);
        }
        log::Info("push: unsubscribed from topic {0}", topic);
        if (done) done();
    });
}

void DesktopPushService::SetCrashReportUserId(const std::string& userId) {
    std::lock_guard lock(mutex_);
    crashReportUserId_ = userId;
}

void DesktopPushService::Deliver(const std::string& from) {
    Post([this, from] {
        // Works on a copy, so handlers can add or remove listeners during the loop. One removed
        // meanwhile is skipped by Notify; one added meanwhile misses this message.
        std::vector<PushListener*> listeners;
        {
            std::lock_guard lock(mutex_);
            listeners = listeners_;
        }
        for (PushListener* listener : listeners) {
            Notify(listener, [&from](PushListener& l) { l.OnMessageReceived(from); });
        }
    });
}

void DesktopPushService::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, because Run takes a task off before running it. Called from a
    // callback this would never return, since running_ stays true until that callback ends.
    changed_.wait(lock, [this] { return tasks_.empty() && !running_; });
}

std::vector<std::string> DesktopPushService::Subscriptions() const {
    std::lock_guard lock(mutex_);
    return subscriptions_;
}

std::string DesktopPushService::CrashReportUserId() const {
    std::lock_guard lock(mutex_);
    return crashReportUserId_;
}

void DesktopPushService::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    // Both the worker and WaitUntilIdle wait on changed_, so waking just one thread could wake the
    // wrong one.
    changed_.notify_all();
}

void DesktopPushService::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, and nothing is left to run
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        // Set under the same lock as the removal above, so no waiter can see an empty queue and an
        // idle worker in between.
        running_ = true;
        lock.unlock();
        // A callback that throws loses its own event only: the worker and the process go on.
        try {
            task();
        } catch (const std::exception& error) {
            log::Error("a push callback failed: {0}", error.what());
        } catch (...) {
            log::Error("a push callback failed with an unknown exception");
        }
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

bool DesktopPushService::IsListening(PushListener* listener) const {
    std::lock_guard lock(mutex_);
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void DesktopPushService::Notify(PushListener* listener, const std::function<void(PushListener&)>& event) {
    // Held over both the check and the event, so that RemoveListener cannot return between them.
    std::lock_guard handler(handlerMutex_);
    if (IsListening(listener)) event(*listener);
}

}  // namespace engine
