#pragma once
// A component event (a button's click, a popup's confirm): listeners added in code, and calls
// bound in a template ("persistent calls": a named operation of a target component, with a fixed
// argument given as text).
//
// Invoke runs the persistent calls, then the listeners, each in the order they were added. A
// call may add or remove listeners or destroy the event's owner: the listeners are an
// ObserverList (one added during an Invoke runs from the next one; one removed is not called
// after its removal), and the persistent calls run from a copy. A persistent call whose target
// has been destroyed is skipped. Main thread only.
//
// As a serialized field (TypeBuilder::Field) an event takes a list of binding records:
//   target     object reference (required)
//   operation  text (required): a registered operation of a component on the target
//   component  text (optional): the registered type name of that component; without it the
//              target's first component whose type has the operation
//   argument   text, int, float or bool (optional): passed as text and parsed by the operation
#include "engine/core/ObserverList.h"
#include "engine/reflect/FieldValue.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct PersistentCall {
    Handle<Component> target;
    std::string operation;
    std::optional<std::string> argument;
};

using ListenerId = ObserverId;

namespace detail {
// Calls the operation on a live target; a failed call (a bad argument) is logged.
void RunPersistentCall(const PersistentCall& call);
// Builds persistent calls from a list of binding records (see above). False with `error`
// naming the entry when a record is malformed, its target has no component with the operation,
// or the argument doesn't suit the operation.
bool PersistentCallsFrom(const FieldValue& value, std::vector<PersistentCall>& out, std::string& error);
// Whether `argument` parses as the argument the operation takes.
bool CheckArgument(const OperationInfo& operation, const std::optional<std::string>& argument, std::string& error);
}  // namespace detail

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) { return listeners_.Add(std::move(listener)); }
    // False when no listener has that id (already removed, or never added here).
    bool RemoveListener(ListenerId id) { return listeners_.Remove(id); }
    // Removes the listeners added in code; the persistent calls stay.
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t ListenerCount() const { return listeners_.Size(); }

    void SetPersistentCalls(std::vector<PersistentCall> calls) { persistent_ = std::move(calls); }
    const std::vector<PersistentCall>& PersistentCalls() const { return persistent_; }

    void Invoke(Args... args) const {
        // Both taken first: a call may destroy the component that holds this event.
        const std::vector<PersistentCall> persistent = persistent_;
        const typename ObserverList<Listener>::Snapshot listeners = listeners_.Take();
        for (const PersistentCall& call : persistent)
            if (call.target) detail::RunPersistentCall(call);
        listeners.Notify([&](const Listener& listener) {
            if (listener) listener(args...);
        });
    }

private:
    std::vector<PersistentCall> persistent_;
    ObserverList<Listener> listeners_;
};

template <class... Args>
struct FieldConverter<Event<Args...>> {
    static bool From(const FieldValue& value, Event<Args...>& out, std::string& error) {
        std::vector<PersistentCall> calls;
        if (!detail::PersistentCallsFrom(value, calls, error)) return false;
        out.SetPersistentCalls(std::move(calls));
        return true;
    }
};

}  // namespace engine
