/*
 * Checks the desktop push service, which calls listeners and completions on a thread of its own,
 * and one rule of the fake service. Cases queue work with AddListener(), SubscribeTopic() or
 * Deliver() and then call WaitUntilIdle(), which is what lets them read results written on the
 * other thread. The services are given plain pointers to listeners, so a listener is taken out
 * before it is destroyed while the desktop service still runs. Restarts are played by creating a
 * second service on the same directory.
 */
#include "engine/platform/DesktopPushService.h"
#include "engine/platform/FakePushService.h"

#include "engine/core/Log.h"

#include "support/TempDirectory.h"

#include <atomic>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <mutex>
#include <thread>

using engine::DesktopPushService;
using engine::FakePushService;
using engine::LogLevel;
using engine::PushDependencyStatus;

namespace {

// Records what arrives; called on the service's thread.
class RecordingListener : public engine::PushListener {
public:
    void OnTokenReceived(const std::string& token) override {
        // The service's thread writes these lists while the test thread may read them, so both
        // sides take the mutex.
        std::lock_guard lock(mutex_);
        tokens_.push_back(token);
        threads_.push_back(std::this_thread::get_id());
    }
    void OnMessageReceived(const std::string& from) override {
        std::lock_guard lock(mutex_);
        messages_.push_back(from);
        threads_.push_back(std::this_thread::get_id());
    }
    // Returns a copy made under the lock. A reference would let the caller read the vector while
    // the service's thread is adding to it.
    std::vector<std::string> Tokens() const {
        std::lock_guard lock(mutex_);
        return tokens_;
    }
    std::vector<std::string> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    // Holds one entry per event, tokens and messages together, in order of arrival.
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> tokens_;
    std::vector<std::string> messages_;
    std::vector<std::thread::id> threads_;
};

// Subscribes to the announcement topic when the token arrives, as the application does.
class SubscribingListener : public RecordingListener {
public:
    // Keeps a reference, so the service must outlive this listener's last callback.
    explicit SubscribingListener(engine::PushService& service) : service_(service) {}
    void OnTokenReceived(const std::string& token) override {
        // The order here is what the log test below expects: record, log, then subscribe.
        // SubscribeTopic() is called from inside a callback on the service's own thread, so it
        // must not wait for that thread.
        RecordingListener::OnTokenReceived(token);
        engine::log::Info("Received Registration Token: ");
        service_.SubscribeTopic("dalbo_G", [] { engine::log::Info("Subscribed Task Fired.: dalbo_G"); });
    }

private:
    engine::PushService& service_;
};

// Runs one whole service lifetime and returns the token it announced. Calling it twice with one
// directory therefore acts as a restart. The listener is declared after the service and dies
// first, which is why it is removed beforehand. If no token came, at(0) throws and the test fails.
std::string TokenOf(const std::filesystem::path& dataDirectory) {
    DesktopPushService service(dataDirectory);
    RecordingListener listener;
    service.AddListener(&listener);
    service.WaitUntilIdle();
    service.RemoveListener(&listener);
    return listener.Tokens().at(0);
}

TEST(PushDependencyStatus, NamesAreTheEnumeratorNames) {
    const std::pair<PushDependencyStatus, const char*> cases[] = {
        {PushDependencyStatus::Available, "Available"},
        {PushDependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {PushDependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
        {PushDependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {PushDependencyStatus::UnavailablePermission, "UnavailablePermission"},
        {PushDependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
        {PushDependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
        {PushDependencyStatus::UnavailableOther, "UnavailableOther"},
    };
    for (const auto& [status, name] : cases) EXPECT_STREQ(engine::ToString(status), name);
}

TEST(DesktopPushService, TheTokenIsMadeOncePerDataDirectory) {
    TempDirectory first;
    TempDirectory second;
    const std::string token = TokenOf(first.Path());

    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(TokenOf(first.Path()), token) << "the same installation after a restart";
    EXPECT_NE(TokenOf(second.Path()), token) << "another installation";

    struct stat info {};
    // stat() is used to see the permission bits. Masking with 0777 drops the file type bits,
    // leaving 0600 to compare.
    ASSERT_EQ(stat((first / DesktopPushService::kTokenFileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "readable by its owner only";
}

TEST(DesktopPushService, ADamagedTokenFileGivesANewToken) {
    TempDirectory folder;
    // Five characters cannot be a token of 64, so the service warns and makes another.
    WriteFile(folder / DesktopPushService::kTokenFileName, "short");
    engine::LogCapture log;
    const std::string token = TokenOf(folder.Path());
    EXPECT_EQ(token.size(), 64u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "token file"));
    // The file must hold exactly the new token, with no newline after it; otherwise the next start
    // might not give the same one.
    EXPECT_EQ(ReadFile(folder / DesktopPushService::kTokenFileName), token);
}

TEST(DesktopPushService, EachListenerGetsTheTokenOnceOnTheServicesThread) {
    TempDirectory folder;
    DesktopPushService service(folder.Path());
    RecordingListener first;
    RecordingListener second;
    service.AddListener(&first);
    // Adding a listener again does not register it twice: the token count below is still one.
    service.AddListener(&first);
    service.AddListener(&second);
    service.WaitUntilIdle();

    // An assertion, because at(0) on the thread list below needs an event to have arrived.
    ASSERT_EQ(first.Tokens().size(), 1u);
    EXPECT_EQ(second.Tokens(), first.Tokens());
    EXPECT_NE(first.Threads().at(0), std::this_thread::get_id());
    service.RemoveListener(&first);
    service.RemoveListener(&second);
}

TEST(DesktopPushService, SubscriptionsAreRecordedAndTheTokenIsNeverLogged) {
    TempDirectory folder;
    // Declared outside the block so that it outlives the service and also captures anything logged
    // while the service stops.
    engine::LogCapture log;
    std::string token;
    {
        DesktopPushService service(folder.Path());
        SubscribingListener listener(service);
        service.SetCrashReportUserId("device-1");
        service.AddListener(&listener);
        service.AddListener(&listener);
        service.WaitUntilIdle();
        service.RemoveListener(&listener);

        EXPECT_EQ(service.Subscriptions(), std::vector<std::string>{"dalbo_G"});
        EXPECT_EQ(service.CrashReportUserId(), "device-1");
        // Copied out of the block because the listener is gone when the log lines are searched for
        // it.
        token = listener.Tokens().at(0);
    }
    // Comparing the whole list checks the order as well: the handler's line, the service's record
    // of the topic, then the completion. It also shows that nothing else was logged.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Received Registration Token: ",
                                                     "push: subscribed to topic dalbo_G",
                                                     "Subscribed Task Fired.: dalbo_G"}));
    for (const auto& line : log.Texts()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST(DesktopPushService, ABadTopicNameIsRefusedButStillCompletes) {
    TempDirectory folder;
    DesktopPushService service(folder.Path());
    engine::LogCapture log;
    int completions = 0;
    // The names cover an empty one, a space, path characters and a length of 901.
    for (const std::string& topic : {std::string(), std::string("has space"), std::string("../x"), std::string(901, 'a')}) {
        service.SubscribeTopic(topic, [&completions] { ++completions; });
    }
    service.WaitUntilIdle();
    // The completion takes no argument, so it does not tell the caller that the topic was refused.
    // The log, with one line per name, does.
    EXPECT_EQ(completions, 4);
    EXPECT_TRUE(service.Subscriptions().empty());
    EXPECT_EQ(log.Lines().size(), 4u);
}

TEST(DesktopPushService, DependenciesAreAvailableAndMessagesReachCurrentListeners) {
    TempDirectory folder;
    DesktopPushService service(folder.Path());
    // Stays empty until the answer arrives, so a callback that did not run cannot be mistaken for
    // a status.
    std::optional<PushDependencyStatus> status;
    service.CheckAndFixDependencies([&status](PushDependencyStatus answer) { status = answer; });
    RecordingListener stays;
    RecordingListener leaves;
    service.AddListener(&stays);
    service.AddListener(&leaves);
    service.Deliver("operator");
    // Waiting here matters: removing the second listener while "operator" is still queued could
    // take that message from it.
    service.WaitUntilIdle();
    service.RemoveListener(&leaves);
    service.Deliver("later");
    service.WaitUntilIdle();

    EXPECT_EQ(status, PushDependencyStatus::Available);
    EXPECT_EQ(stays.Messages(), (std::vector<std::string>{"operator", "later"}));
    EXPECT_EQ(leaves.Messages(), std::vector<std::string>{"operator"});
    service.RemoveListener(&stays);
}

// A callback that throws is logged; the service's thread goes on with the next event.
TEST(DesktopPushService, AThrowingCallbackIsLoggedAndTheServiceGoesOn) {
    engine::LogCapture log;
    TempDirectory folder;
    DesktopPushService service(folder.Path());
    // The exception is thrown on the service's thread. If it escaped the thread's function, the
    // C++ runtime would end the whole process.
    service.SubscribeTopic("news", [] { throw std::runtime_error("the handler broke"); });
    RecordingListener listener;
    service.AddListener(&listener);
    service.Deliver("operator");
    service.WaitUntilIdle();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the handler broke"));
    EXPECT_EQ(listener.Messages(), std::vector<std::string>{"operator"});
    service.RemoveListener(&listener);
}

// A listener that leaves while its events may still be arriving must not be called after
// RemoveListener returns: the listener is destroyed right after it.
TEST(DesktopPushService, NoEventReachesAListenerAfterRemoveListener) {
    TempDirectory folder;
    DesktopPushService service(folder.Path());
    // Each listener notes a call that comes once RemoveListener has returned; it is also
    // destroyed at once, so the sanitizer builds catch a late call into freed memory.
    struct Leaving : engine::PushListener {
        // Atomic because the test thread sets it while the service's thread may be inside Note().
        std::atomic<bool> removed{false};
        std::atomic<int>* lateCalls = nullptr;
        void OnTokenReceived(const std::string&) override { Note(); }
        void OnMessageReceived(const std::string&) override { Note(); }
        void Note() {
            if (removed) ++*lateCalls;
        }
    };
    std::atomic<int> lateCalls{0};
    RecordingListener staying;
    service.AddListener(&staying);
    // A late call depends on timing, so the race is run 50 times with 20 messages each.
    for (int round = 0; round < 50; ++round) {
        auto listener = std::make_unique<Leaving>();
        listener->lateCalls = &lateCalls;
        service.AddListener(listener.get());
        for (int i = 0; i < 20; ++i) service.Deliver("flood");
        service.RemoveListener(listener.get());
        // Set after RemoveListener() has returned, so a call that was still running during the
        // removal is not counted as late.
        listener->removed = true;
        listener.reset();
    }
    service.WaitUntilIdle();
    EXPECT_EQ(lateCalls, 0);
    // The listener that stays was added before the first round, so it must hear 50 x 20 = 1000
    // messages however many others come and go.
    EXPECT_EQ(staying.Messages().size(), 50u * 20u) << "a listener that stays hears every message";
}

TEST(DesktopPushService, AHandlerMayRemoveItsOwnListener) {
    struct Leaving : engine::PushListener {
        DesktopPushService* service = nullptr;
        int calls = 0;
        void OnTokenReceived(const std::string&) override {
            ++calls;
            // This runs inside a callback on the service's thread. RemoveListener() must not wait
            // here for the running call to end, because it is part of that call.
            service->RemoveListener(this);
        }
        void OnMessageReceived(const std::string&) override { ++calls; }
    };
    TempDirectory folder;
    DesktopPushService service(folder.Path());
    Leaving listener;
    listener.service = &service;
    service.AddListener(&listener);
    // This may be queued before or after the token handler runs. Either way the listener has left
    // by the time the message's turn comes, so calls stays at 1.
    service.Deliver("after");
    service.WaitUntilIdle();
    EXPECT_EQ(listener.calls, 1);
}

TEST(DesktopPushService, PendingCompletionsRunBeforeTheServiceStops) {
    TempDirectory folder;
    int completions = 0;
    {
        // There is no WaitUntilIdle() in this block: the destructor itself must run what is
        // queued. The counter is declared outside because the completions write to it during
        // destruction.
        DesktopPushService service(folder.Path());
        // The topic repeats on purpose for the count: ten requests for one topic still give ten
        // completions.
        for (int i = 0; i < 10; ++i) service.SubscribeTopic("dalbo_G", [&completions] { ++completions; });
    }
    EXPECT_EQ(completions, 10);
}

TEST(FakePushService, AListenerRemovedDuringABroadcastIsNotCalled) {
    FakePushService push;
    RecordingListener second;
    struct RemovesNext : engine::PushListener {
        FakePushService* push = nullptr;
        engine::PushListener* next = nullptr;
        // Removes a listener whose turn has not come in the broadcast that is under way.
        void OnTokenReceived(const std::string&) override { push->RemoveListener(next); }
        void OnMessageReceived(const std::string&) override {}
    } first;
    first.push = &push;
    first.next = &second;
    push.AddListener(&first);
    push.AddListener(&second);
    // The first listener was added first and hears the token first, so it removes the second
    // before its turn. The results are read without waiting, as the fake has done its calls when
    // SendToken() returns.
    push.SendToken("t");
    EXPECT_TRUE(second.Tokens().empty());
    EXPECT_EQ(push.Listeners().size(), 1u);
}

}  // namespace
