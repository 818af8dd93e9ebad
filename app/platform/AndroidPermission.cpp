/*
 * Passes permission requests to a Java helper object and its answers back to PermissionBackend.
 * The constructor creates the helper, Init() subscribes a listener and hands its Java proxy over,
 * and CheckPermissions() sends the request. Init() has to come first, or no listener is there to
 * receive the answer.
 */
#include "platform/AndroidPermission.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

AndroidPermission::AndroidPermission() : _bridge(engine::Platform().java) {
    if (_bridge) instance = _bridge->New(kJavaClass);
}

AndroidPermission::~AndroidPermission() { Release(); }

void AndroidPermission::Init() {
    if (!instance || !_bridge) {
        engine::log::Error("AndroidPermission is not created.");
        return;
    }
    // A repeated Init() keeps the first listener, so results are not delivered twice.
    if (_resultListener) return;
    _resultListener = std::make_unique<PermissionResultListener>(*_bridge);
    // The callback captures this, so the destructor ends the subscription through Release().
    _subscription = _resultListener->Subscribe(
        [this](const void* sender, const ResultEventArgs& args) { OnRequestResult(sender, args); });
    SafeCall("Init", _resultListener->JavaProxy());
}

void AndroidPermission::CheckPermissions(const std::string& permissionRationale,
                                         const std::vector<std::string>& permissions) {
    _requestPermission = permissions;
    SafeCall("checkPermissions", permissionRationale, permissions);
}

void AndroidPermission::Release() {
    if (_resultListener) _resultListener->Unsubscribe(_subscription);
}

void AndroidPermission::OnRequestResult(const void* /*sender*/, const ResultEventArgs& args) const {
    PermissionBackend::OnRequestResult(args);
}

void AndroidPermission::NotCreated() {
    engine::log::Error("AndroidPermission is not created. you check is a call 'Init' method");
}
