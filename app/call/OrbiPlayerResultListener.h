#pragma once
// Receives the song player's reports (onLoaded, onResult), which the player sends from a
// thread of its own, and raises them on two event lists: eventLoadedResult and eventResult.
//
// The lists may change while a report is raised on another thread (engine::ObserverList): a
// report raises the handlers attached when it came in, less those removed before their turn
// (a removal racing with a call already begun cannot stop it); a handler may add or remove
// handlers. A report with no handler attached is logged and dropped.
#include "call/ResultOrbiEventArgs.h"

#include "engine/core/ObserverList.h"

#include <functional>
#include <string>

class OrbiPlayerResultListener {
public:
    // Names a handler for its removal.
    using HandlerId = engine::ObserverId;

    // Any thread.
    HandlerId AddEventLoadedResult(std::function<void(const ResultOrbiLoadedEventArgs&)> handler);
    void RemoveEventLoadedResult(HandlerId id);
    HandlerId AddEventResult(std::function<void(const ResultOrbiEventArgs&)> handler);
    void RemoveEventResult(HandlerId id);

    // The player's reports; any thread.
    void onLoaded(bool success, const std::string& errorMessage);
    void onResult(bool endPlay, const std::string& errorMessage);

private:
    engine::ObserverList<std::function<void(const ResultOrbiLoadedEventArgs&)>> eventLoadedResult;
    engine::ObserverList<std::function<void(const ResultOrbiEventArgs&)>> eventResult;
};
