#pragma once
// Receives the song player's reports (onLoaded, onResult), which the player sends from a
// thread of its own, and raises them on two event lists: eventLoadedResult and eventResult.
//
// The lists may change while a report is raised on another thread: adding and removing a
// handler replace the whole list with a compare-and-exchange loop, and a report raises the
// list as it was when it came in (a handler removed meanwhile may still get that report). A
// report with no handler attached is logged and dropped.
#include "call/ResultOrbiEventArgs.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class OrbiPlayerResultListener {
public:
    // Names a handler for its removal.
    struct HandlerId {
        std::uint64_t value = 0;
    };

    // Any thread.
    HandlerId AddEventLoadedResult(std::function<void(const ResultOrbiLoadedEventArgs&)> handler);
    void RemoveEventLoadedResult(HandlerId id);
    HandlerId AddEventResult(std::function<void(const ResultOrbiEventArgs&)> handler);
    void RemoveEventResult(HandlerId id);

    // The player's reports; any thread.
    void onLoaded(bool success, const std::string& errorMessage);
    void onResult(bool endPlay, const std::string& errorMessage);

private:
    template <class Args>
    class EventList {
    public:
        using Handler = std::function<void(const Args&)>;
        HandlerId Add(Handler handler);
        void Remove(HandlerId id);
        // False when no handler is attached.
        bool Raise(const Args& args) const;

    private:
        struct Entry {
            std::uint64_t id;
            Handler handler;
        };
        using List = std::vector<Entry>;
        // Replaces the list by `change(copy of the list)` unless another thread replaced it first;
        // then again with the newer list.
        template <class Change>
        void Replace(Change change);

        std::atomic<std::shared_ptr<const List>> handlers_{std::make_shared<const List>()};
        std::atomic<std::uint64_t> lastId_{0};
    };

    EventList<ResultOrbiLoadedEventArgs> eventLoadedResult;
    EventList<ResultOrbiEventArgs> eventResult;
};
