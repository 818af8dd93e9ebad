/*
 * Packs each incoming report into an argument struct and raises it to the handlers of the matching
 * list before returning to the reporter. The two lists are separate, so an id must go back to the
 * Remove of the event that gave it.
 */
#include "call/OrbiPlayerResultListener.h"

#include "engine/core/Log.h"

#include <utility>

namespace {
// Raises `args` on `list`; false when no handler was attached.
template <class Args>
bool Raise(const engine::ObserverList<std::function<void(const Args&)>>& list, const Args& args) {
    // Notify's count becomes the answer: two handlers give 2 > 0, true; none gives false, and the
    // caller logs a warning.
    return list.Notify([&](const std::function<void(const Args&)>& handler) { handler(args); }) > 0;
}
}  // namespace

OrbiPlayerResultListener::HandlerId OrbiPlayerResultListener::AddEventLoadedResult(
    std::function<void(const ResultOrbiLoadedEventArgs&)> handler) {
    return eventLoadedResult.Add(std::move(handler));
}

void OrbiPlayerResultListener::RemoveEventLoadedResult(HandlerId id) { eventLoadedResult.Remove(id); }

OrbiPlayerResultListener::HandlerId OrbiPlayerResultListener::AddEventResult(
    std::function<void(const ResultOrbiEventArgs&)> handler) {
    return eventResult.Add(std::move(handler));
}

void OrbiPlayerResultListener::RemoveEventResult(HandlerId id) { eventResult.Remove(id); }

void OrbiPlayerResultListener::onLoaded(bool success, const std::string& errorMessage) {
    // The struct is a temporary that ends with this statement, so a handler that needs the message
    // later must copy it.
    if (!Raise(eventLoadedResult, ResultOrbiLoadedEventArgs{success, errorMessage})) engine::log::Warning("_eventLoadedResult!!!!!!!");
}

void OrbiPlayerResultListener::onResult(bool endPlay, const std::string& errorMessage) {
    if (!Raise(eventResult, ResultOrbiEventArgs{endPlay, errorMessage})) engine::log::Warning("_eventResult!!!!!!!");
}
