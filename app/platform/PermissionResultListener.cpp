/*
 * Converts calls on a Java proxy into ResultEventArgs and raises them to the subscribed handlers.
 * ReadAnswer decodes what the proxy receives as well as the object form of onResult, and each
 * accepted answer ends in Raise. Handlers run on the thread that delivered the answer.
 */
#include "platform/PermissionResultListener.h"

#include "engine/core/Log.h"
#include "engine/java/JavaBridge.h"

#include <cstddef>

namespace {

using engine::java::Value;

// The answer as ResultEventArgs, from either form; nullopt (logged) when it is neither.
std::optional<ResultEventArgs> ReadAnswer(engine::java::Bridge& bridge, const std::vector<Value>& args) {
    const auto texts = [](const Value& value) {
        const auto* list = std::get_if<std::vector<std::string>>(&value);
        return list ? *list : std::vector<std::string>();  // null: none
    };
    // The flag must be a bool, while a name argument that is not a string list counts as empty:
    // (false, null, [X]) gives no granted names and X as denied.
    if (args.size() == 3 && std::holds_alternative<bool>(args[0]))
        return ResultEventArgs{std::get<bool>(args[0]), texts(args[1]), texts(args[2])};
    if (args.size() == 1 && std::holds_alternative<engine::java::Object>(args[0])) {
        const engine::java::Object& data = std::get<engine::java::Object>(args[0]);
        const std::optional<bool> granted = bridge.GetField<bool>(data, "_grantedOrDenined");
        // Without a readable flag the object is no answer at all, whereas an unreadable name list
        // merely becomes empty.
        if (!granted) return std::nullopt;
        return ResultEventArgs{*granted, bridge.GetField<std::vector<std::string>>(data, "_granted").value_or(std::vector<std::string>{}),
                               bridge.GetField<std::vector<std::string>>(data, "_denined").value_or(std::vector<std::string>{})};
    }
    return std::nullopt;
}

}  // namespace

PermissionResultListener::PermissionResultListener(engine::java::Bridge& bridge) : _bridge(bridge) {
    // The handler shares ownership of the event and does not capture the listener as an object;
    // sender is only an address to pass on. An answer arriving while the listener goes therefore
    // still finds a live event. The bridge is captured by reference and must outlive the proxy's
    // calls.
    _proxy = bridge.Implement(kJavaInterface, [&bridge, event = _eventResult, sender = static_cast<const void*>(this)](
                                                  const std::string& method, const std::vector<Value>& args) -> Value {
        std::optional<ResultEventArgs> answer = method == "onResult" ? ReadAnswer(bridge, args) : std::nullopt;
        if (answer) Raise(*event, sender, *answer);
        else engine::log::Error("PermissionResultListener: unexpected answer {0} with {1} argument(s)", method, args.size());
        return std::monostate{};
    });
}

IPermissionResultListener::Subscription PermissionResultListener::Subscribe(ResultHandler handler) {
    return _eventResult->Add(std::move(handler)).value;
}

void PermissionResultListener::Unsubscribe(Subscription subscription) { _eventResult->Remove(engine::ObserverId{subscription}); }

void PermissionResultListener::onResult(bool grantedOrDenined, std::vector<std::string> granted,
                                        std::vector<std::string> denined) {
    Raise(*_eventResult, this, ResultEventArgs{grantedOrDenined, std::move(granted), std::move(denined)});
}

void PermissionResultListener::onResult(const engine::java::Object& dataObject) {
    // An object whose flag cannot be read raises nothing.
    if (std::optional<ResultEventArgs> answer = ReadAnswer(_bridge, {Value(dataObject)})) Raise(*_eventResult, this, *answer);
}

void PermissionResultListener::Raise(const Event& event, const void* sender, const ResultEventArgs& args) {
    // The count of handlers called is what reveals an answer that reached nobody.
    const std::size_t called = event.Notify([&](const ResultHandler& handler) { handler(sender, args); });
    if (called == 0) engine::log::Warning("PermissionResultListener: an answer came with no handler subscribed");
}
