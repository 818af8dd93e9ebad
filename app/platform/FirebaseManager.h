#pragma once
// The thin layer over the push-messaging and crash-reporting service: subscribes every
// installation to the announcement topic once a registration token arrives, and gives crash
// reports the device id. The service calls the listener operations from threads of its own;
// they only log, keep the token (under a lock) and start the subscription.
#include "core/Singleton.h"
#include "engine/platform/PushService.h"

#include <mutex>
#include <optional>
#include <string>

class FirebaseManager : public Singleton<FirebaseManager>, public engine::PushListener {
public:
    // Runs InitializeFirebase.
    FirebaseManager();
    ~FirebaseManager() override;
    FirebaseManager(const FirebaseManager&) = delete;
    FirebaseManager& operator=(const FirebaseManager&) = delete;

    // Listens for tokens and messages, checks the service's dependencies (logging the
    // outcome) and sets the crash-reporting user id.
    void InitializeFirebase();
    void Initialize() { InitializeFirebase(); }
    // Stops listening for tokens and messages.
    void Release();

    // Subscribes this installation to a topic; nothing happens before a token has arrived.
    void Subscribe(const std::string& subScribe);
    // The push switch of the settings: on subscribes to the announcement topic, off gives it up
    // (both once a token has arrived).
    void SetNotification(bool enable);

    void OnTokenReceived(const std::string& token) override;
    void OnMessageReceived(const std::string& from) override;

private:
    mutable std::mutex _mutex;
    std::optional<std::string> _token;  // guarded by _mutex
    engine::PushService* _listeningTo = nullptr;
};
