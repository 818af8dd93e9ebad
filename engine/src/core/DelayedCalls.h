#pragma once
// The Invoke / InvokeRepeating table: named operations of components, due at a scaled time.
#include "engine/scene/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class DelayedCalls {
public:
    // `repeatSeconds` 0 for a single call.
    void Add(Component& host, std::string operation, double due, double repeatSeconds);
    // Every call of `host`, or only those of `operation`.
    void Cancel(const Component& host, std::optional<std::string_view> operation);
    bool Has(const Component& host, std::optional<std::string_view> operation) const;
    // Runs, in due order, the calls present at the call that are due at `now`. A repeating call
    // runs at most once per step.
    void RunDue(double now);
    void Clear() { calls_.clear(); }

private:
    struct Call {
        std::uint64_t sequence;
        const Component* host;
        Handle<Component> hostHandle;
        std::string operation;
        double due;
        double repeat;
    };
    std::vector<Call> calls_;
    std::uint64_t nextSequence_ = 1;
};

}  // namespace engine
