#pragma once
// The platform bridge of an Android device: the application's activity (the static field
// "currentActivity" of the engine's Android player class, read when the component is made)
// and the Android framework, through the engine's Java bridge.
//   device id      the secure setting "android_id"
//   free storage   the activity's static getAvailableInternalMemorySize
//   toast          android.widget.Toast, short, shown on the activity's UI thread
//   spinner        the activity's showSpinner(message, show)
//   reserved call  the activity's isCall and getContentsId
//   picture        a media-scanner broadcast, so a written file shows in the gallery
// Without an activity the activity's operations log "javaActivity is null." and answer their
// fallbacks. The native side's messages (URLOpened, PermissionListener) are addressed to the
// scene object "AOSInterpreter". Registered as "AOSInterpreter". Main thread only.
#include "platform/VxInterpreter.h"

#include "engine/java/JavaBridge.h"

#include <string>

class AOSInterpreter final : public VxInterpreter {
public:
    static constexpr const char* kPlayerClass = "dalbo.engine.EnginePlayer";

    // The bridge in use; on first use made on a new scene object "AOSInterpreter" that
    // survives scene loads (log "AOSInterpreter Instance!!!").
    static AOSInterpreter& Instance();

    // An instance (SafeCall) or static (SafeStaticCall) method of the activity, by name;
    // without activity logged ("javaActivity is null. method: {0}") and skipped. Whether the
    // call ran.
    template <class... A>
    bool SafeCall(const std::string& method, A&&... args) {
        if (!HasActivity(method)) return false;
        return Bridge()->Call(_javaActivity, method, std::forward<A>(args)...);
    }
    template <class... A>
    bool SafeStaticCall(const std::string& method, A&&... args) {
        if (!HasActivity(method)) return false;
        const std::optional<engine::java::Object> type = Bridge()->Call<engine::java::Object>(_javaActivity, "getClass");
        return type && Bridge()->CallStatic(*type, method, std::forward<A>(args)...);
    }

    void Release() override;
    void URLOpened(const std::string& url) override;
    void DebugLog(const std::string& message) override;
    // "" (logged) when the device does not answer.
    std::string GetDeviceID() override;
    std::int64_t GetAvailableInternalMemorySize() override;
    void ShowToast(const std::string& text, int duration) override;
    using VxInterpreter::ShowToast;
    std::string GetSharedLocationPath() override;
    void TakeAPicture(const std::string& fileName) override;
    void ShowSpinner(bool showOrDismiss, const std::string& message) override;
    bool IsCall() override;
    std::string GetContentsId() override;

protected:
    void Awake() override;

private:
    static engine::java::Bridge* Bridge();
    bool HasActivity(const std::string& method) const;

    engine::java::Object _javaActivity;
};
