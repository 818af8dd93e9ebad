/*
 * Turns a permission request into one deferred answer. CheckPermissions stores the callback and
 * passes full names to the backend chosen at construction. The backend's answer enters
 * OnRequestResult on whatever thread it arrives, is posted to the dispatcher, and Deliver then
 * records the refusals and calls the callback. Requests that cannot reach a backend take the same
 * posted path, so callers see the same timing rules.
 */
#include "platform/PermissionCheck.h"

#include "platform/AndroidPermission.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <algorithm>
#include <utility>

namespace {

PermissionCheck::BackendFactory& Factory() {
    static PermissionCheck::BackendFactory factory;
    return factory;
}

}  // namespace

void PermissionCheck::SetBackendFactory(BackendFactory factory) { Factory() = std::move(factory); }

const std::vector<std::string>& PermissionCheck::ApplicationPermissions() {
    static const std::vector<std::string> names = {"READ_PHONE_STATE", "READ_EXTERNAL_STORAGE",
                                                   "WRITE_EXTERNAL_STORAGE", "CAMERA"};
    return names;
}

std::string PermissionCheck::FullName(std::string_view name) {
    if (name.starts_with(kPermissionPrefix)) return std::string(name);
    return std::string(kPermissionPrefix) + std::string(name);
}

PermissionCheck::PermissionCheck() : _dispatcher(engine::Engine::Current().Dispatcher()) {
    // With a bridge to the device's Java runtime the device's component, else the host's choice.
    if (engine::Platform().java) _permission = std::make_unique<AndroidPermission>();
    else if (Factory()) _permission = Factory()();
    if (!_permission) return;
    // Set before Init, because a backend drops its answers while no result action is set.
    _permission->SetResultAction([this](const ResultEventArgs& args) { OnRequestResult(args); });
    _permission->Init();
}

PermissionCheck::~PermissionCheck() {
    if (_permission) _permission->Release();
}

void PermissionCheck::InitPermissions(const std::string& permissionRationale, PermissionCallback callback) {
    CheckPermissions(permissionRationale, ApplicationPermissions(), std::move(callback));
}

void PermissionCheck::CheckPermissions(const std::string& permissionRationale, std::vector<std::string> permissions,
                                       PermissionCallback callback) {
    // Stored before the backend is asked, because DesktopPermission answers within that call.
    _callback = std::move(callback);
    if (permissions.empty() || !_permission) {
        engine::log::Warning("permission object is null or permissions string is null");
        OnRequestResult(ResultEventArgs{true, {}, {}});
        return;
    }
    engine::log::Info("request check permissions");
    // DesktopPermission compares names exactly, so short ones are expanded here: CAMERA becomes
    // android.permission.CAMERA, while a full name stays as it is.
    for (std::string& name : permissions) name = FullName(name);
    _permission->CheckPermissions(permissionRationale, permissions);
}

void PermissionCheck::OnRequestResult(const ResultEventArgs& args) {
    engine::log::Info("OnRequestResult _grantedOrDenined: {0}", args._grantedOrDenined);
    // A PermissionCheck destroyed before the step runs is not called.
    _dispatcher.Post([this, alive = _alive.Watch(), args] {
        if (alive) Deliver(args);
    });
}

void PermissionCheck::Deliver(const ResultEventArgs& args) {
    if (!_callback) return;  // answered already: a second answer is dropped
    _lastDenied = args._denined;
    // The callback is moved out before it runs, so it may itself start a new request: the new
    // callback lands in the emptied member and is not cleared afterwards.
    PermissionCallback callback = std::exchange(_callback, nullptr);
    callback(args._grantedOrDenined, args._granted, args._denined);
}

bool PermissionCheck::IsDenied(std::string_view name) const {
    return std::find(_lastDenied.begin(), _lastDenied.end(), FullName(name)) != _lastDenied.end();
}
