/*
 * Connects the application to the push service the host installed, if there is one. Construction
 * registers this object as a listener; a token then arrives through OnTokenReceived, is stored,
 * and starts the subscription to the announcement topic. Subscribe and SetNotification do nothing
 * until a non-empty token is stored. The service is looked up afresh for each operation, and a
 * missing one leads to a warning and an early return.
 */
#include "platform/FirebaseManager.h"

#include "core/ApplicationConstants.h"
#include "core/Constants.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace {

engine::PushService* Service() {
    engine::PushService* service = engine::Platform().push;
    if (service == nullptr) engine::log::Warning("no push service is installed: push messages and crash reports are off");
    return service;
}

}  // namespace

FirebaseManager::FirebaseManager() { InitializeFirebase(); }

FirebaseManager::~FirebaseManager() { Release(); }

void FirebaseManager::InitializeFirebase() {
    engine::log::Debug("InitializeFirebase!!!");
    engine::PushService* service = Service();
    if (service == nullptr) return;
    // Initialising again must not double the event handlers.
    if (_listeningTo != service) {
        // Leaves the service listened to before, if any, so that only one service at a time holds
        // this object as its listener.
        Release();
        service->AddListener(this);
        _listeningTo = service;
    }
    // The check may end on another thread, after this object is gone: the handler captures nothing.
    service->CheckAndFixDependencies([](engine::PushDependencyStatus status) {
        if (status == engine::PushDependencyStatus::Available) engine::log::Debug("Firebase is ready to use.");
        else engine::log::Error("Could not resolve all Firebase dependencies: {0}", engine::ToString(status));
    });
    service->SetCrashReportUserId(ApplicationConstants::GetDeviceId());
}

void FirebaseManager::Release() {
    if (_listeningTo == nullptr) return;
    _listeningTo->RemoveListener(this);
    _listeningTo = nullptr;
}

void FirebaseManager::Subscribe(const std::string& subScribe) {
    {
        // The lock covers only the token check and is released before the service is called, so a
        // token arriving meanwhile need not wait for that call.
        std::lock_guard lock(_mutex);
        if (!_token || _token->empty()) return;
    }
    engine::PushService* service = Service();
    if (service == nullptr) return;
    // The topic is captured by copy, so the completion handler does not depend on the caller's
    // string still existing.
    service->SubscribeTopic(subScribe, [subScribe] { engine::log::Debug("Subscribed Task Fired.: {0}", subScribe); });
}

void FirebaseManager::SetNotification(bool enable) {
    if (enable) {
        Subscribe(Constants::_firebaseSubscribe);
        return;
    }
    {
        std::lock_guard lock(_mutex);
        if (!_token || _token->empty()) return;
    }
    engine::PushService* service = Service();
    if (service == nullptr) return;
    const std::string topic = Constants::_firebaseSubscribe;
    service->UnsubscribeTopic(topic, [topic] { engine::log::Info("Unsubscribed Task Fired.: {0}", topic); });
}

void FirebaseManager::OnTokenReceived(const std::string& token) {
    // The token identifies the installation to the push service: it stays out of the log.
    engine::log::Debug("Received Registration Token: ");
    {
        std::lock_guard lock(_mutex);
        _token = token;
    }
    // The lock must be released by now: Subscribe takes the same non-recursive mutex and would
    // deadlock.
    Subscribe(Constants::_firebaseSubscribe);
}

void FirebaseManager::OnMessageReceived(const std::string& from) {
    engine::log::Info("Received a new message from: {0}", from);
}
