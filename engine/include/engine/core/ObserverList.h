#pragma once
// The one list of observers (listeners, handlers, subscribers) an object tells of its events:
// pointers to observer interfaces or callables, each under an id of its own.
//
// Notify calls the observers in the order they were added. While it runs:
//   - an observer removed (by a callee, or on another thread) is not called after its removal,
//     since it may be gone already;
//   - an observer added is called from the next notification on, not in this one;
//   - a callee may destroy the list itself: the notification under way still calls the rest
//     of the observers it began with (Take keeps them, to notify later as Notify does).
// Any thread: the list is locked while it changes or is copied, never while an observer runs,
// so an observer may add, remove or notify. A removal on one thread that races with a call
// already begun on another cannot stop that call; on the notifying thread a removal is exact.
// What an observer holds (a callable's captures) is released outside the lock.
#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

// Names one observer in its list, for its removal; 0 names none.
struct ObserverId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(ObserverId, ObserverId) = default;
};

template <class Observer>
class ObserverList {
    struct Entry;

public:
    // The observers of a list as they were when it was taken, to be notified (as Notify does)
    // even when the list is gone by then.
    class Snapshot {
    public:
        template <class Call>
        std::size_t Notify(Call&& call) const {
            std::size_t called = 0;
            for (const auto& entry : entries_) {
                if (entry->removed) continue;
                call(entry->observer);
                ++called;
            }
            return called;
        }

    private:
        friend class ObserverList;
        explicit Snapshot(std::vector<std::shared_ptr<Entry>> entries) : entries_(std::move(entries)) {}
        std::vector<std::shared_ptr<Entry>> entries_;
    };

    ObserverList() = default;
    // A copy holds the same observers under the same ids (each list notifies its own).
    ObserverList(const ObserverList& other) : entries_(other.CopyEntries()), lastId_(other.LastId()) {}
    ObserverList& operator=(const ObserverList& other) {
        if (this == &other) return *this;
        std::vector<std::shared_ptr<Entry>> copied = other.CopyEntries();
        const std::uint64_t lastId = other.LastId();
        std::vector<std::shared_ptr<Entry>> replaced;
        std::lock_guard lock(mutex_);
        replaced = std::exchange(entries_, std::move(copied));
        lastId_ = lastId;
        for (const auto& entry : replaced) entry->removed = true;
        return *this;
    }

    ObserverId Add(Observer observer) {
        auto entry = std::make_shared<Entry>(std::move(observer));
        std::lock_guard lock(mutex_);
        entry->id = ObserverId{++lastId_};
        entries_.push_back(entry);
        return entry->id;
    }
    // Adds the observer unless an equal one is in the list already (then false).
    bool AddUnique(Observer observer)
        requires std::equality_comparable<Observer>
    {
        auto entry = std::make_shared<Entry>(std::move(observer));
        std::lock_guard lock(mutex_);
        for (const auto& existing : entries_)
            if (existing->observer == entry->observer) return false;
        entry->id = ObserverId{++lastId_};
        entries_.push_back(std::move(entry));
        return true;
    }

    // False when no observer has that id (removed already, or never added here).
    bool Remove(ObserverId id) {
        return RemoveEntries([id](const Entry& entry) { return entry.id == id; });
    }
    // Removes every observer equal to `observer`; false when there was none.
    bool Remove(const Observer& observer)
        requires std::equality_comparable<Observer>
    {
        return RemoveEntries([&observer](const Entry& entry) { return entry.observer == observer; });
    }
    // Removes every observer for which `match(observer)` holds (called under the lock: it must
    // not touch the list); false when there was none.
    template <class Match>
    bool RemoveIf(Match match) {
        return RemoveEntries([&match](const Entry& entry) { return match(entry.observer); });
    }
    void Clear() {
        RemoveEntries([](const Entry&) { return true; });
    }

    bool Contains(const Observer& observer) const
        requires std::equality_comparable<Observer>
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : entries_)
            if (entry->observer == observer) return true;
        return false;
    }
    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }
    bool Empty() const { return Size() == 0; }

    // Calls `call(observer)` for each observer (see above); answers how many were called.
    template <class Call>
    std::size_t Notify(Call&& call) const {
        return Take().Notify(std::forward<Call>(call));
    }
    Snapshot Take() const {
        std::lock_guard lock(mutex_);
        return Snapshot(entries_);
    }

private:
    struct Entry {
        explicit Entry(Observer made) : observer(std::move(made)) {}
        ObserverId id;
        const Observer observer;
        std::atomic<bool> removed{false};
    };

    template <class Match>
    bool RemoveEntries(Match match) {
        std::vector<std::shared_ptr<Entry>> removed;  // released after the lock
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (match(**it)) {
                (*it)->removed = true;
                removed.push_back(std::move(*it));
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
        return !removed.empty();
    }
    std::vector<std::shared_ptr<Entry>> CopyEntries() const {
        std::vector<std::shared_ptr<Entry>> copied;
        std::lock_guard lock(mutex_);
        for (const auto& entry : entries_) {
            copied.push_back(std::make_shared<Entry>(entry->observer));
            copied.back()->id = entry->id;
        }
        return copied;
    }
    std::uint64_t LastId() const {
        std::lock_guard lock(mutex_);
        return lastId_;
    }

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;  // guarded by mutex_
    std::uint64_t lastId_ = 0;                     // guarded by mutex_
};

}  // namespace engine
