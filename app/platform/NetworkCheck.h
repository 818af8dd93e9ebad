#pragma once
// The network probe (VxFunction::IsConnectedNetwork) run on a thread of its own, so that a
// screen asking for it never freezes while the probe waits for an answer. Start it, then poll
// it each frame on the main thread. An object destroyed while its probe runs leaves the probe
// to finish on its own.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class NetworkCheck {
public:
    using Probe = std::function<bool()>;
    // `probe` runs on the probe's thread (default: VxFunction::IsConnectedNetwork).
    explicit NetworkCheck(Probe probe = {});

    // Starts a probe unless one runs.
    void Start();
    bool Running() const { return state_ != nullptr; }
    // The answer once the running probe has finished (and then no probe runs); none meanwhile.
    std::optional<bool> Poll();

private:
    struct State {
        std::atomic<bool> done{false};
        std::atomic<bool> reachable{false};
    };
    Probe probe_;
    std::shared_ptr<State> state_;
};
