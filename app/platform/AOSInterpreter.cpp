/*
 * Carries the application's requests to Android through the engine's Java bridge and receives
 * named messages from the native side. Instance() finds or creates the scene object, Awake()
 * stores the activity, and later calls go to that activity or to framework classes. A missing
 * bridge or activity and a failed Java call end in a fallback value or a skipped action, so
 * callers need no check of their own.
 */
#include "platform/AOSInterpreter.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <limits>
#include <memory>

namespace {

// Makes the two handlers callable by these strings, which must stay equal to the names the native
// side sends. URLOpened is virtual, so the pointer to the base method still reaches the override
// below.
const engine::ComponentRegistration<AOSInterpreter> kRegistration("AOSInterpreter", [](auto& type) {
    type.Operation("URLOpened", &VxInterpreter::URLOpened).Operation("PermissionListener", &VxInterpreter::PermissionListener);
});

using JavaObject = engine::java::Object;
using engine::java::Value;


}  // namespace

AOSInterpreter& AOSInterpreter::Instance() {
    // The slot is declared by the base class and may be empty or hold another kind of interpreter.
    // The cast gives null in both cases, and a new bridge is made.
    if (auto* existing = dynamic_cast<AOSInterpreter*>(_instance.Get())) return *existing;
    engine::GameObject& object = engine::GameObject::Create("AOSInterpreter");
    engine::DontDestroyOnLoad(object);
    AOSInterpreter& bridge = object.AddComponent<AOSInterpreter>();
    Install(bridge);
    engine::log::Info("AOSInterpreter Instance!!!");
    return bridge;
}

engine::java::Bridge* AOSInterpreter::Bridge() { return engine::Platform().java; }

void AOSInterpreter::Awake() {
    VxInterpreter::Awake();
    // Without a bridge or without the field, the activity stays an empty object, which the later
    // checks treat as missing.
    if (engine::java::Bridge* bridge = Bridge())
        _javaActivity = bridge->GetStaticField<JavaObject>(kPlayerClass, "currentActivity").value_or(JavaObject());
}

bool AOSInterpreter::HasActivity(const std::string& method) const {
    if (_javaActivity && Bridge()) return true;
    engine::log::Error("javaActivity is null. method: {0}", method);
    return false;
}

void AOSInterpreter::Release() {}

void AOSInterpreter::URLOpened(const std::string& url) {
    // The second logged value is true when nobody listens, in which case the address is dropped.
    engine::log::Info("URLOpened: {0}, {1}", url, _urlOpenedEvent == nullptr);
    if (_urlOpenedEvent) _urlOpenedEvent->Invoke(url);
}

void AOSInterpreter::DebugLog(const std::string& message) { engine::log::Info("{0}", message); }

// Every Java object met on the way is released when its JavaObject goes, whatever the outcome.
std::string AOSInterpreter::GetDeviceID() {
    engine::java::Bridge* bridge = Bridge();
    // Reads the activity afresh instead of using the stored one, so this does not depend on
    // Awake() having found it.
    const JavaObject activity =
        bridge ? bridge->GetStaticField<JavaObject>(kPlayerClass, "currentActivity").value_or(JavaObject()) : JavaObject();
    if (!activity) {
        engine::log::Error("javaActivity is null. method: {0}", "getContentResolver");
        return "";
    }
    const std::optional<JavaObject> resolver = bridge->Call<JavaObject>(activity, "getContentResolver");
    if (!resolver) return "";
    // The "$" is Java's binary name for the class Secure nested in Settings.
    std::optional<std::string> id =
        bridge->CallStatic<std::string>("android.provider.Settings$Secure", "getString", *resolver, "android_id");
    if (!id || id->empty()) {
        engine::log::Error("the device answered no android_id");
        return "";
    }
    return *id;
}

std::int64_t AOSInterpreter::GetAvailableInternalMemorySize() {
    if (!_javaActivity || !Bridge()) {
        engine::log::Error("javaActivity is null.");
        return std::numeric_limits<std::int64_t>::max();
    }
    // The method is static, so it is called on the activity's runtime class. If either step fails,
    // the size is empty and the fallback below applies.
    const std::optional<JavaObject> type = Bridge()->Call<JavaObject>(_javaActivity, "getClass");
    const std::optional<std::int64_t> size =
        type ? Bridge()->CallStatic<std::int64_t>(*type, "getAvailableInternalMemorySize") : std::nullopt;
    // Unknown free space must not stop a download: "plenty".
    return size.value_or(std::numeric_limits<std::int64_t>::max());
}

// Android shows toasts from its UI thread only: the toast is made and shown by a Runnable run
// there, which keeps its own proxy alive until it has run. Our lengths are Android's
// Toast.LENGTH_SHORT and LENGTH_LONG.
void AOSInterpreter::ShowToast(const std::string& text, int duration) {
    // Any duration other than kToastLong becomes short.
    const int length = duration == kToastLong ? kToastLong : kToastShort;
    if (!HasActivity("runOnUiThread")) return;
    engine::java::Bridge& bridge = *Bridge();
    // The holder must exist before the proxy, because the callback captures it. Holder and
    // callback then keep each other alive until the holder is emptied. Activity, text and length
    // are captured by value, since this function may return before the callback runs; the bridge
    // is captured by reference and must outlive it.
    auto self = std::make_shared<JavaObject>();
    *self = bridge.Implement("java.lang.Runnable", [&bridge, activity = _javaActivity, text, length, self](
                                                       const std::string&, const std::vector<Value>&) -> Value {
        if (const std::optional<JavaObject> toast =
                bridge.CallStatic<JavaObject>("android.widget.Toast", "makeText", activity, text, length))
            bridge.Call(*toast, "show");
        *self = JavaObject();  // ran: the proxy may go
        return std::monostate{};
    });
    // If the call fails, the callback will not run to empty the holder, so it is emptied here;
    // otherwise the proxy would leak.
    if (*self && !bridge.Call(_javaActivity, "runOnUiThread", *self)) *self = JavaObject();
}

std::string AOSInterpreter::GetSharedLocationPath() { return "/storage/emulated/0/"; }

void AOSInterpreter::TakeAPicture(const std::string& fileName) {
    if (!HasActivity("sendBroadcast")) return;
    engine::java::Bridge& bridge = *Bridge();
    const std::optional<JavaObject> address = bridge.CallStatic<JavaObject>("android.net.Uri", "parse", "file://" + fileName);
    if (!address) return;
    const JavaObject intent = bridge.New("android.content.Intent", "android.intent.action.MEDIA_SCANNER_SCAN_FILE", *address);
    if (intent) bridge.Call(_javaActivity, "sendBroadcast", intent);
}

void AOSInterpreter::ShowSpinner(bool showOrDismiss, const std::string& message) {
    // The Java method takes the message first and the flag second, the reverse of this signature.
    SafeCall("showSpinner", message, showOrDismiss);
}

bool AOSInterpreter::IsCall() {
    if (!_javaActivity || !Bridge()) {
        engine::log::Error("javaActivity is null.");
        return false;
    }
    // A failed call reads as "no call", the same as without an activity.
    return Bridge()->Call<bool>(_javaActivity, "isCall").value_or(false);
}

std::string AOSInterpreter::GetContentsId() {
    if (!_javaActivity || !Bridge()) {
        engine::log::Error("javaActivity is null.");
        return "";
    }
    return Bridge()->Call<std::string>(_javaActivity, "getContentsId").value_or("");
}
