#pragma once
// The listener handed to the Android permission component: a Java proxy of its interface
// (com.brelin.lib.PermissionResultListener) whose answers, in either form, raise _eventResult
// with a ResultEventArgs:
//   onResult(grantedOrDenined, granted, denined)   a bool and two string arrays
//   onResult(dataObject)                           an object whose fields "_grantedOrDenined",
//                                                  "_granted" and "_denined" are read by name
// The component answers on a thread of its own; the handlers run there. Subscribing and
// unsubscribing may happen meanwhile (engine::ObserverList: an answer raises the handlers
// subscribed when it came, less those unsubscribed before their turn).
#include "platform/IPermissionResultListener.h"

#include "engine/core/ObserverList.h"
#include "engine/java/JavaValue.h"

#include <memory>
#include <vector>

namespace engine::java {
class Bridge;
}

class PermissionResultListener final : public IPermissionResultListener {
public:
    static constexpr const char* kJavaInterface = "com.brelin.lib.PermissionResultListener";

    // Makes the Java proxy (a null Object, logged, when the interface is missing).
    explicit PermissionResultListener(engine::java::Bridge& bridge);

    const engine::java::Object& JavaProxy() const { return _proxy; }

    Subscription Subscribe(ResultHandler handler) override;
    void Unsubscribe(Subscription subscription) override;

    // The two answer forms; any thread.
    void onResult(bool grantedOrDenined, std::vector<std::string> granted, std::vector<std::string> denined);
    void onResult(const engine::java::Object& dataObject);

private:
    using Event = engine::ObserverList<ResultHandler>;
    static void Raise(const Event& event, const void* sender, const ResultEventArgs& args);

    engine::java::Bridge& _bridge;
    // Shared with the proxy's handler, which may still run while the listener goes.
    std::shared_ptr<Event> _eventResult = std::make_shared<Event>();
    engine::java::Object _proxy;
};
