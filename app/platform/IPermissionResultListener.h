#pragma once
// The listener handed to a native permission component: it raises its one event with every
// answer the component gives. The event's handlers may run on any thread.
#include "platform/ResultEventArgs.h"

#include <cstdint>
#include <functional>

class IPermissionResultListener {
public:
    // (sender: the listener, args).
    using ResultHandler = std::function<void(const void* sender, const ResultEventArgs& args)>;
    using Subscription = std::uint64_t;

    virtual ~IPermissionResultListener() = default;
    virtual Subscription Subscribe(ResultHandler handler) = 0;
    // An unknown subscription is ignored.
    virtual void Unsubscribe(Subscription subscription) = 0;
};
