#pragma once
// The application's one door to the device services the engine does not offer: device id,
// locale, toasts, the busy spinner, free storage, the launch context of a reserved call and the
// native side's callbacks. A component on a hidden scene object that lives until the process
// ends; each platform's bridge derives from it, and this base answers every operation where
// a platform has nothing better. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/templates/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

using StringEvent = engine::Event<std::string>;

class VxInterpreter : public engine::Component {
public:
    // The bridge of the platform this build runs on (made on first use; the root makes it at
    // start-up). The bridge in use answers ApplicationConstants' device id and locale.
    static VxInterpreter& Instance();

    // Destroys the bridge's scene object and forgets it.
    virtual void Release();
    // Asks the host to end the application.
    virtual void ExitApp();
    virtual bool IsExistShortcutIcon();
    virtual void CreateShortcutIcon(bool create);
    virtual void Restart();
    // The native side reports an address as opened.
    virtual void URLOpened(const std::string& url);
    virtual std::string GetLastURL();
    virtual void DebugLog(const std::string& message);
    // The native side's answer to a permission request: "granted" (in any letter case) or not.
    virtual void PermissionListener(const std::string& granted);
    // The base answers `callback` with true before it returns.
    virtual void CheckPermission(const std::string& permission, std::function<void(bool)> callback);
    // A stable identifier of the device; the base's is "test12345".
    virtual std::string GetDeviceID();
    // Free bytes of the device's internal storage.
    virtual std::int64_t GetAvailableInternalMemorySize();
    // The lengths of a toast, as the platform's toast takes them.
    static constexpr int kToastShort = 0;  // about 2 seconds
    static constexpr int kToastLong = 1;   // about 3.5 seconds: a sentence to read
    // A toast of `text` for the length `duration` (kToastShort or kToastLong; any other value
    // is short).
    virtual void ShowToast(const std::string& text, int duration);
    // A short toast: each platform shows toasts in the two-argument form only.
    void ShowToast(const std::string& text);
    virtual std::string GetSharedLocationPath();
    // Makes an already written picture file visible in the device's gallery.
    virtual void TakeAPicture(const std::string& fileName);
    // The device's language code ("ko").
    virtual std::string GetLocale();
    virtual void ShowSpinner(bool showOrDismiss, const std::string& message);
    // Whether the application was opened from a reserved call's notification, and which
    // content that call is.
    virtual bool IsCall();
    virtual std::string GetContentsId();

    // Adds a listener for the addresses the native side reports as opened.
    void SetURLOpenedEvent(std::function<void(const std::string&)> listener);
    // Answers a pending permission request with `granted`, at most once.
    void OnPermissionCallback(bool granted);

protected:
    void Awake() override;
    void OnDestroy() override;

    // Makes `bridge` the one in use and connects ApplicationConstants to it; Forget undoes both.
    static void Install(VxInterpreter& bridge);
    static void Forget();

    static inline engine::Handle<VxInterpreter> _instance;
    std::unique_ptr<StringEvent> _urlOpenedEvent;
    std::function<void(bool)> _permissionCallback;
};
