/*
 * Keeps track of the bridge in use and supplies the default answers for platforms that override
 * nothing. Install points the shared handle at a bridge and routes the device id and locale of
 * ApplicationConstants through it, and Forget undoes both. A permission request parks its callback
 * in a single slot, which OnPermissionCallback empties and answers.
 */
#include "platform/VxInterpreter.h"

#include "core/ApplicationConstants.h"
#include "platform/AOSInterpreter.h"
#include "platform/DesktopInterpreter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

// With a bridge to the device's Java runtime the device's bridge, else the desktop's.
VxInterpreter& VxInterpreter::Instance() {
    if (engine::Platform().java) return AOSInterpreter::Instance();
    return DesktopInterpreter::Instance();
}

void VxInterpreter::Install(VxInterpreter& bridge) {
    _instance = &bridge;
    // The sources below capture a handle rather than a reference, so a query after the bridge's
    // destruction gets an empty id or "ko" instead of reaching a dead object.
    const engine::Handle<VxInterpreter> handle(bridge);
    // Once the bridge is gone ApplicationConstants falls back to its own answers (Forget).
    ApplicationConstants::SetDeviceIdSource([handle] { return handle ? handle->GetDeviceID() : std::string(); });
    ApplicationConstants::SetLocaleSource([handle] { return handle ? handle->GetLocale() : std::string("ko"); });
}

// SetURLOpenedEvent drops its listener while this event does not exist, so listeners have to be
// added after Awake.
void VxInterpreter::Awake() { _urlOpenedEvent = std::make_unique<StringEvent>(); }

void VxInterpreter::Forget() {
    _instance.Reset();
    ApplicationConstants::SetDeviceIdSource({});
    ApplicationConstants::SetLocaleSource({});
}

void VxInterpreter::OnDestroy() {
    // A bridge that a later Install has replaced must not wipe the registration of its successor.
    if (_instance.Get() == this) Forget();
}

void VxInterpreter::Release() {
    if (VxInterpreter* bridge = _instance.Get()) {
        engine::Destroy(&bridge->GetGameObject());
        // Clears the handle here, so an OnDestroy that runs later finds another value in _instance
        // and does nothing more.
        Forget();
    }
}

void VxInterpreter::ExitApp() { engine::Engine::Current().RequestQuit(); }

bool VxInterpreter::IsExistShortcutIcon() { return true; }

void VxInterpreter::CreateShortcutIcon(bool /*create*/) {}

void VxInterpreter::Restart() {}

void VxInterpreter::URLOpened(const std::string& /*url*/) {}

std::string VxInterpreter::GetLastURL() { return ""; }

void VxInterpreter::DebugLog(const std::string& /*message*/) {}

void VxInterpreter::PermissionListener(const std::string& granted) {
    // "GRANTED" gives true; other text, such as "denied" or an empty string, counts as a refusal.
    OnPermissionCallback(engine::text::EqualsIgnoringCase(granted, "granted"));
}

void VxInterpreter::CheckPermission(const std::string& /*permission*/, std::function<void(bool)> callback) {
    // The callback is stored first and answered through the common path, so the slot is empty
    // again when this returns, unless the callback itself made a new request.
    _permissionCallback = std::move(callback);
    OnPermissionCallback(true);
}

std::string VxInterpreter::GetDeviceID() { return "test12345"; }

std::int64_t VxInterpreter::GetAvailableInternalMemorySize() { return 0; }

void VxInterpreter::ShowToast(const std::string& text, int /*duration*/) { engine::log::Info("{0}", text); }

void VxInterpreter::ShowToast(const std::string& text) { ShowToast(text, kToastShort); }

std::string VxInterpreter::GetSharedLocationPath() { return ""; }

void VxInterpreter::TakeAPicture(const std::string& /*fileName*/) {}

std::string VxInterpreter::GetLocale() { return "ko"; }

void VxInterpreter::ShowSpinner(bool /*showOrDismiss*/, const std::string& /*message*/) {}

bool VxInterpreter::IsCall() { return false; }

std::string VxInterpreter::GetContentsId() { return ""; }

void VxInterpreter::SetURLOpenedEvent(std::function<void(const std::string&)> listener) {
    if (_urlOpenedEvent) _urlOpenedEvent->AddListener(std::move(listener));
}

void VxInterpreter::OnPermissionCallback(bool granted) {
    // Moved out first: the callback may ask for another permission.
    if (!_permissionCallback) return;
    std::function<void(bool)> callback = std::move(_permissionCallback);
    // A moved-from std::function has an unspecified content, so the slot is emptied explicitly;
    // the test above depends on it.
    _permissionCallback = nullptr;
    callback(granted);
}
