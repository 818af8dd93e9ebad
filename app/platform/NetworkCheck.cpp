/*
 * Runs a blocking probe on a detached thread and passes its result to Poll through a state object
 * that both sides own.
 */
#include "platform/NetworkCheck.h"

#include "core/VxFunction.h"

#include <thread>
#include <utility>

NetworkCheck::NetworkCheck(Probe probe)
    : probe_(probe ? std::move(probe) : Probe([] { return VxFunction::IsConnectedNetwork(); })) {}

void NetworkCheck::Start() {
    if (state_) return;
    state_ = std::make_shared<State>();
    std::thread([state = state_, probe = probe_] {
        state->reachable = probe();
        // Set last, so a Poll that sees done also sees the final value of reachable.
        state->done = true;
    }).detach();
}

std::optional<bool> NetworkCheck::Poll() {
    if (!state_ || !state_->done) return std::nullopt;
    const bool reachable = state_->reachable;
    state_.reset();
    return reachable;
}
