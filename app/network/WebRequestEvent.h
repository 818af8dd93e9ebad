#pragma once
// A process-wide event of the requests (result or progress): subscribers are called in
// subscription order with the request's state as sender. A subscriber may subscribe or
// unsubscribe during a call (engine::ObserverList: one subscribed then is called from the next
// raise, one unsubscribed is not called after it). Main thread only.
#include "network/WebRequestState.h"

#include "engine/core/ObserverList.h"

#include <functional>
#include <memory>
#include <utility>

namespace VxNetwork {

template <class Args>
class WebRequestEvent {
public:
    using Handler = std::function<void(const std::shared_ptr<WebRequestState>& sender, const Args& args)>;
    using Subscription = engine::ObserverId;

    Subscription Subscribe(Handler handler) { return _handlers.Add(std::move(handler)); }
    void Unsubscribe(Subscription subscription) { _handlers.Remove(subscription); }
    bool HasSubscribers() const { return !_handlers.Empty(); }

    void Raise(const std::shared_ptr<WebRequestState>& sender, const Args& args) const {
        _handlers.Notify([&](const Handler& handler) { handler(sender, args); });
    }

private:
    engine::ObserverList<Handler> _handlers;
};

}  // namespace VxNetwork
