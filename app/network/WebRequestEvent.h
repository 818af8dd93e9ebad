#pragma once
// A process-wide event of the requests (result or progress): subscribers are called in
// subscription order with the request's state as sender. Raising calls a copy of the
// subscriber list, so a subscriber may subscribe or unsubscribe during a call. Main thread only.
#include "network/WebRequestState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace VxNetwork {

template <class Args>
class WebRequestEvent {
public:
    using Handler = std::function<void(const std::shared_ptr<WebRequestState>& sender, const Args& args)>;
    struct Subscription {
        std::uint64_t value = 0;
        explicit operator bool() const { return value != 0; }
    };

    Subscription Subscribe(Handler handler) {
        const Subscription subscription{++_lastId};
        _handlers.push_back({subscription.value, std::move(handler)});
        return subscription;
    }
    void Unsubscribe(Subscription subscription) {
        std::erase_if(_handlers, [&](const Entry& entry) { return entry.id == subscription.value; });
    }
    bool HasSubscribers() const { return !_handlers.empty(); }

    void Raise(const std::shared_ptr<WebRequestState>& sender, const Args& args) const {
        const std::vector<Entry> handlers = _handlers;
        for (const Entry& entry : handlers) entry.handler(sender, args);
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    std::vector<Entry> _handlers;
    std::uint64_t _lastId = 0;
};

}  // namespace VxNetwork
