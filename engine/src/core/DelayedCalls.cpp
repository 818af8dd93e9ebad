/*
 * Keeps a flat table of named calls on components and runs those that have come due. RunDue first
 * lists the due calls, then looks each one up again by its sequence number, since a call it runs
 * may add to or cancel from the same table. The raw host address serves only as identity, while
 * the handle tells whether the component still lives.
 */
#include "DelayedCalls.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <algorithm>

namespace engine {
namespace {
// Lets a call due at 2.0 run when now reads 1.9999995.
constexpr double kTimeTolerance = 1e-6;
}

void DelayedCalls::Add(Component& host, std::string operation, double due, double repeatSeconds) {
    calls_.push_back({nextSequence_++, &host, Handle<Component>(host), std::move(operation), due, repeatSeconds});
}

void DelayedCalls::Cancel(const Component& host, std::optional<std::string_view> operation) {
    std::erase_if(calls_, [&](const Call& call) {
        return call.host == &host && (!operation || call.operation == *operation);
    });
}

bool DelayedCalls::Has(const Component& host, std::optional<std::string_view> operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return call.host == &host && call.hostHandle && (!operation || call.operation == *operation);
    });
}

void DelayedCalls::RunDue(double now) {
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const Call& call : calls_)
        if (call.due <= now + kTimeTolerance) due.emplace_back(call.due, call.sequence);
    // Pairs sort by due time, then by sequence, so calls due at the same moment run in the order
    // they were added.
    std::sort(due.begin(), due.end());

    for (const auto& entry : due) {
        const std::uint64_t sequence = entry.second;
        auto found = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.sequence == sequence; });
        if (found == calls_.end()) continue;  // cancelled by an earlier call
        Handle<Component> host = found->hostHandle;
        std::string operation = found->operation;
        if (!host) {
            calls_.erase(found);
            continue;
        }
        if (found->repeat > 0) {
            // Rescheduled before the operation runs, so it can cancel its own repetition. With due
            // 1, repeat 0.5 and now 3, the new due of 1.5 is still past, so it becomes 3.5 and the
            // missed runs are dropped.
            found->due += found->repeat;
            if (found->due <= now + kTimeTolerance) found->due = now + found->repeat;
        } else {
            calls_.erase(found);
        }

        // The call may destroy its host: the names for the log are taken first.
        const TypeInfo* type = TypeRegistry::Global().FindFor(*host);
        std::string where = host->TypeName() + "." + operation + " on \"" + host->Name() + "\"";
        std::string error;
        try {
            if (!type) log::Error("Invoke of {0} failed: the type is not registered", where);
            else if (!type->Call(*host, operation, std::nullopt, error)) log::Error("Invoke of {0} failed: {1}", where, error);
        } catch (const std::exception& e) {
            log::Error("Invoke of {0} threw: {1}", where, e.what());
        }
    }
}

}  // namespace engine
