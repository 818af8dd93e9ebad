/*
 * Answers the platform questions of a desktop run from the host's engine::Platform() record, the
 * environment and the file system. Instance makes and installs the bridge. The other methods
 * mostly stand alone, but GetContentsId relies on IsCall, and SetSources discards the device id
 * that GetDeviceID keeps. Toasts and spinners go to the overlay when the host has one and to the
 * log otherwise.
 */
#include "platform/DesktopInterpreter.h"

#include "core/AppSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceIdentity.h"
#include "engine/platform/Locale.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StatusOverlay.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <limits>
#include <system_error>

DesktopInterpreter& DesktopInterpreter::Instance() {
    // The cast gives null both when no bridge is installed and when the installed one is of
    // another type; in either case a new bridge is made and installed.
    if (auto* existing = dynamic_cast<DesktopInterpreter*>(_instance.Get())) return *existing;
    engine::GameObject& object = engine::GameObject::Create("DesktopInterpreter");
    engine::DontDestroyOnLoad(object);
    DesktopInterpreter& bridge = object.AddComponent<DesktopInterpreter>();
    Install(bridge);
    engine::log::Debug("DesktopInterpreter Instance!!!");
    return bridge;
}

void DesktopInterpreter::SetSources(Sources sources) {
    _sources = std::move(sources);
    // The kept id came from the old machine id file, so the next GetDeviceID must derive it again.
    _deviceId.reset();
}

void DesktopInterpreter::URLOpened(const std::string& url) {
    engine::log::Info("URLOpened: {0}, {1}", url, _urlOpenedEvent == nullptr);
    if (_urlOpenedEvent) _urlOpenedEvent->Invoke(url);
}

void DesktopInterpreter::DebugLog(const std::string& message) { engine::log::Info("{0}", message); }

std::string DesktopInterpreter::GetDeviceID() {
    if (!_deviceId)
        _deviceId = engine::DesktopDeviceId({_sources.machineIdFile, engine::Platform().persistentDataPath},
                                            AppSettings::Get(AppSettings::kAppIdentifier));
    return *_deviceId;
}

std::int64_t DesktopInterpreter::GetAvailableInternalMemorySize() {
    const std::filesystem::path& dataDirectory = engine::Platform().persistentDataPath;
    std::error_code error;
    // The overload with an error_code reports a failure through it instead of throwing.
    const std::filesystem::space_info space = std::filesystem::space(dataDirectory, error);
    if (error) {
        // Unknown free space must not stop a download: answer "plenty", as the device bridge does.
        engine::log::Error("cannot read the free space of the data directory \"{0}\": {1}", dataDirectory.string(),
                           error.message());
        return std::numeric_limits<std::int64_t>::max();
    }
    // The available size is unsigned and may exceed the signed range; clamping before the cast
    // keeps a huge value from turning negative.
    return static_cast<std::int64_t>(
        std::min<std::uintmax_t>(space.available, static_cast<std::uintmax_t>(std::numeric_limits<std::int64_t>::max())));
}

void DesktopInterpreter::ShowToast(const std::string& text, int duration) {
    // Any duration other than kToastLong counts as short.
    const double seconds = duration == kToastLong ? engine::StatusOverlay::kLongToastSeconds
                                                  : engine::StatusOverlay::kShortToastSeconds;
    if (engine::StatusOverlay* overlay = engine::Platform().overlay) overlay->ShowToast(text, seconds);
    else engine::log::Info("Toast: {0}", text);
}

std::string DesktopInterpreter::GetLocale() {
    // The base's locale is worked out on every call, even when the environment names a language.
    return engine::EnvironmentLanguage(_sources.environment).value_or(VxInterpreter::GetLocale());
}

void DesktopInterpreter::ShowSpinner(bool showOrDismiss, const std::string& message) {
    if (engine::StatusOverlay* overlay = engine::Platform().overlay) overlay->SetSpinner(showOrDismiss, message);
    else if (showOrDismiss) engine::log::Info("Spinner: {0}", message);
    else engine::log::Info("Spinner dismissed");
}

bool DesktopInterpreter::IsCall() {
    const std::optional<std::string>& contentsId = engine::Platform().launchCallContentsId;
    // A launch option with an empty id counts as no call, so a true answer promises a non-empty
    // contents id.
    return contentsId.has_value() && !contentsId->empty();
}

std::string DesktopInterpreter::GetContentsId() { return IsCall() ? *engine::Platform().launchCallContentsId : ""; }
