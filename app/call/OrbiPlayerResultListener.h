#pragma once
// Receives the song player's reports (onLoaded, onResult), which the player sends from a
// thread of its own, and raises them on two event lists: eventLoadedResult and eventResult.
//
// The lists may change while a report is raised on another thread: adding and removing a
// handler replace the whole list under a lock, and a report raises the list as it was when it
// came in, outside the lock (a handler removed meanwhile may still get that report; a handler
// may add or remove handlers). A plain lock rather than a lock-free pointer, so that the thread
// sanitizer sees every hand-over. A report with no handler attached is logged and dropped.
#include "call/ResultOrbiEventArgs.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
        // Replaces the list by `change(copy of the list)`.
        template <class Change>
        void Replace(Change change);
        std::shared_ptr<const List> Current() const;

        mutable std::mutex mutex_;
        std::shared_ptr<const List> handlers_ = std::make_shared<const List>();  // guarded by mutex_
        std::atomic<std::uint64_t> lastId_{0};
    };

    EventList<ResultOrbiLoadedEventArgs> eventLoadedResult;
    EventList<ResultOrbiEventArgs> eventResult;
};
