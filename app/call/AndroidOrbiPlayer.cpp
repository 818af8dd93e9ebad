#include "call/AndroidOrbiPlayer.h"

#include "engine/core/Log.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {

const engine::ComponentRegistration<AndroidOrbiPlayer, OrbiPlayerBase> kRegistration("AndroidOrbiPlayer");

using engine::java::Bridge;
using JavaObject = engine::java::Object;
using engine::java::Value;


// One report, in the plain form (a bool and a text) or the data-object form (fields
// `flagField` and "_errorMessage"). False when the arguments are neither.
bool ReadReport(Bridge& bridge, const std::vector<Value>& args, const char* flagField, bool& flag, std::string& message) {
    if (args.size() == 2 && std::holds_alternative<bool>(args[0])) {
        flag = std::get<bool>(args[0]);
        const auto* text = std::get_if<std::string>(&args[1]);
        message = text ? *text : "";
        return true;
    }
    if (args.size() == 1 && std::holds_alternative<JavaObject>(args[0])) {
        const JavaObject& data = std::get<JavaObject>(args[0]);
        const std::optional<bool> read = bridge.GetField<bool>(data, flagField);
        if (!read) return false;
        flag = *read;
        message = bridge.GetField<std::string>(data, "_errorMessage").value_or("");
        return true;
    }
    return false;
}

// The Java side of the listener: each report goes on to `listener` on the calling thread.
JavaObject MakeNativeListener(Bridge& bridge, std::weak_ptr<OrbiPlayerResultListener> listener) {
    return bridge.Implement(AndroidOrbiPlayer::kListenerInterface,
                            [&bridge, listener](const std::string& method, const std::vector<Value>& args) -> Value {
                                const std::shared_ptr<OrbiPlayerResultListener> target = listener.lock();
                                if (!target) return std::monostate{};
                                bool flag = false;
                                std::string message;
                                if (method == "onLoaded" && ReadReport(bridge, args, "_success", flag, message))
                                    target->onLoaded(flag, message);
                                else if (method == "onResult" && ReadReport(bridge, args, "_endPlay", flag, message))
                                    target->onResult(flag, message);
                                else
                                    engine::log::Error("OrbiPlayerResultListener: unexpected report {0} with {1} argument(s)",
                                                       method, args.size());
                                return std::monostate{};
                            });
}

}  // namespace

AndroidOrbiPlayer& AndroidOrbiPlayer::Instance() {
    if (auto* existing = dynamic_cast<AndroidOrbiPlayer*>(singleton.Get())) return *existing;
    engine::GameObject& object = engine::GameObject::Create("AndroidOrbiPlayer");
    engine::DontDestroyOnLoad(object);
    AndroidOrbiPlayer& player = object.AddComponent<AndroidOrbiPlayer>();
    singleton = &player;
    engine::log::Info("AndroidOrbiPlayer Instance!!!");
    return player;
}

void AndroidOrbiPlayer::Awake() {
    if (Bridge* bridge = engine::Platform().java) instance = bridge->New(kHelperClass);
}

void AndroidOrbiPlayer::Init() {
    Bridge* bridge = engine::Platform().java;
    if (!instance || !bridge) {
        engine::log::Error("OrbiPlayerHelper was not created.");
        return;
    }
    if (resultListener) return;
    resultListener = std::make_shared<OrbiPlayerResultListener>();
    _loadedHandler = resultListener->AddEventLoadedResult([this](const ResultOrbiLoadedEventArgs& args) { OnLoadedResult(args); });
    _resultHandler = resultListener->AddEventResult([this](const ResultOrbiEventArgs& args) { OnResult(args); });
    _nativeListener = MakeNativeListener(*bridge, resultListener);
    if (!_nativeListener || !bridge->Call(instance, "Init", _nativeListener)) {
        engine::log::Error("OrbiPlayerHelper could not be given its listener; songs will not report");
        return;
    }
    engine::log::Info("OrbiPlayerHelper was created.");
}

void AndroidOrbiPlayer::PlayContents(const std::string& contentsPath) {
    Bridge* bridge = engine::Platform().java;
    if (!instance || !bridge) {
        engine::log::Error("OrbiPlayerHelper is not created. you check is a call 'Init' method");
        return;
    }
    bridge->Call(instance, "PlayContents", contentsPath);
}

// The native player keeps its proxy; reports that still come find no handler and are logged.
void AndroidOrbiPlayer::Release() {
    if (resultListener) {
        resultListener->RemoveEventLoadedResult(_loadedHandler);
        resultListener->RemoveEventResult(_resultHandler);
    }
    engine::log::Info("OrbiPlayerHelper was released.");
}
