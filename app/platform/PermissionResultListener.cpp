#include "platform/PermissionResultListener.h"

#include "engine/core/Log.h"
#include "engine/java/JavaBridge.h"

#include <algorithm>

namespace {

using engine::java::Value;

// The answer as ResultEventArgs, from either form; nullopt (logged) when it is neither.
std::optional<ResultEventArgs> ReadAnswer(engine::java::Bridge& bridge, const std::vector<Value>& args) {
    const auto texts = [](const Value& value) {
        const auto* list = std::get_if<std::vector<std::string>>(&value);
        return list ? *list : std::vector<std::string>();  // null: none
    };
    if (args.size() == 3 && std::holds_alternative<bool>(args[0]))
        return ResultEventArgs{std::get<bool>(args[0]), texts(args[1]), texts(args[2])};
    if (args.size() == 1 && std::holds_alternative<engine::java::Object>(args[0])) {
        const engine::java::Object& data = std::get<engine::java::Object>(args[0]);
        const std::optional<bool> granted = bridge.GetField<bool>(data, "_grantedOrDenined");
        if (!granted) return std::nullopt;
        return ResultEventArgs{*granted, bridge.GetField<std::vector<std::string>>(data, "_granted").value_or(std::vector<std::string>{}),
                               bridge.GetField<std::vector<std::string>>(data, "_denined").value_or(std::vector<std::string>{})};
    }
    return std::nullopt;
}

}  // namespace

PermissionResultListener::PermissionResultListener(engine::java::Bridge& bridge) : _bridge(bridge) {
    _proxy = bridge.Implement(kJavaInterface, [&bridge, event = _eventResult, sender = static_cast<const void*>(this)](
                                                  const std::string& method, const std::vector<Value>& args) -> Value {
        std::optional<ResultEventArgs> answer = method == "onResult" ? ReadAnswer(bridge, args) : std::nullopt;
        if (answer) event->Raise(sender, *answer);
        else engine::log::Error("PermissionResultListener: unexpected answer {0} with {1} argument(s)", method, args.size());
        return std::monostate{};
    });
}

IPermissionResultListener::Subscription PermissionResultListener::Subscribe(ResultHandler handler) {
    std::lock_guard lock(_eventResult->lock);
    _eventResult->handlers.emplace_back(++_eventResult->last, std::make_shared<const ResultHandler>(std::move(handler)));
    return _eventResult->last;
}

void PermissionResultListener::Unsubscribe(Subscription subscription) {
    std::lock_guard lock(_eventResult->lock);
    std::erase_if(_eventResult->handlers, [&](const auto& entry) { return entry.first == subscription; });
}

void PermissionResultListener::onResult(bool grantedOrDenined, std::vector<std::string> granted,
                                        std::vector<std::string> denined) {
    _eventResult->Raise(this, ResultEventArgs{grantedOrDenined, std::move(granted), std::move(denined)});
}

void PermissionResultListener::onResult(const engine::java::Object& dataObject) {
    if (std::optional<ResultEventArgs> answer = ReadAnswer(_bridge, {Value(dataObject)})) _eventResult->Raise(this, *answer);
}

void PermissionResultListener::Event::Raise(const void* sender, const ResultEventArgs& args) {
    std::vector<std::shared_ptr<const ResultHandler>> current;
    {
        std::lock_guard guard(lock);
        for (const auto& entry : handlers) current.push_back(entry.second);
    }
    if (current.empty()) engine::log::Warning("PermissionResultListener: an answer came with no handler subscribed");
    for (const auto& handler : current) (*handler)(sender, args);
}
