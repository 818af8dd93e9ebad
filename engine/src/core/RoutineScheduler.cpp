/*
 * Keeps started coroutines in a table in start order and resumes each one when its wait is over.
 * Start stores a routine with its host and, unless some routine is being resumed at that moment,
 * runs it at once. RunPhase tests the waits with Due and passes the entries whose wait is over to
 * Resume, which drops an entry once its routine has finished, was stopped or lost its host.
 * Entries leave the table through Remove, one at a time, so code inside a routine may start and
 * stop others while a phase is under way.
 */
#include "RoutineScheduler.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <vector>

namespace engine {
namespace {

// Waits compare accumulated float sums; a hair of tolerance keeps "2 s after 20 steps of 0.1 s"
// from slipping a frame.
constexpr double kTimeTolerance = 1e-6;

std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineId RoutineScheduler::Start(Component& host, Routine routine) {
    if (!routine.Valid() || routine.Done()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = RoutineId{nextId_++};
    entry->host = &host;
    entry->hostHandle = Handle<Component>(host);
    entry->description = host.TypeName() + " on \"" + host.Name() + "\"";
    entry->top = std::move(routine);
    // The promise holds a raw pointer into the entry. The entry sits on the heap, so that address
    // stays good when the unique_ptr moves into the table.
    entry->top.handle_.promise().state = &entry->state;
    entry->state.leaf = entry->top.handle_;
    entry->state.wait.kind = RoutineWait::Kind::FirstRun;

    // Taken before the move. The id is copied because Resume may destroy the entry before it is
    // returned.
    Entry& started = *entry;
    RoutineId id = started.id;
    entries_.emplace(id.value, std::move(entry));
    // Started from inside a routine: it waits for the next routine step (FirstRun).
    if (resuming_ == 0) Resume(started);
    return id;
}

void RoutineScheduler::Stop(const Component& host, RoutineId id) {
    auto found = entries_.find(id.value);
    if (found == entries_.end() || found->second->host != &host) return;
    if (found->second->running) {
        found->second->stopped = true;  // destroyed once it reaches its next suspension point
        return;
    }
    Remove(id.value);
}

void RoutineScheduler::StopAll(const Component& host) {
    // Ids are collected first, since Stop can erase entries and run destructors that change the
    // table.
    std::vector<std::uint64_t> ids;
    for (auto& [id, entry] : entries_)
        if (entry->host == &host) ids.push_back(id);
    for (std::uint64_t id : ids) Stop(host, RoutineId{id});
}

bool RoutineScheduler::Due(Entry& entry, FramePhase phase, std::int64_t frame, double time, double unscaledTime) {
    const RoutineWait& wait = entry.state.wait;
    // The frame test includes the stored frame: a wait holding frame 10 ends in that frame's
    // end-of-frame phase, while NextFrame with 10 ends in frame 11.
    if (phase == FramePhase::EndOfFrame) return wait.kind == RoutineWait::Kind::EndOfFrame && frame >= wait.frame;
    switch (wait.kind) {
        case RoutineWait::Kind::FirstRun: return true;
        case RoutineWait::Kind::NextFrame: return frame > wait.frame;
        // With a deadline of 2.0 and a summed time of 1.9999999, the tolerance gives 2.0000009 and
        // the wait is over.
        case RoutineWait::Kind::Seconds: return frame > wait.frame && time + kTimeTolerance >= wait.deadline;
        case RoutineWait::Kind::RealtimeSeconds:
            return frame > wait.frame && unscaledTime + kTimeTolerance >= wait.deadline;
        // The predicate is the caller's code and may throw; RunPhase catches that and ends just
        // this routine.
        case RoutineWait::Kind::Until: return frame > wait.frame && wait.predicate();
        case RoutineWait::Kind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::RunPhase(FramePhase phase, std::int64_t frame, double time, double unscaledTime) {
    // Routines started during the phase are not in this snapshot, and each id is looked up again
    // because an earlier one may have removed it.
    std::vector<std::uint64_t> ids;
    ids.reserve(entries_.size());
    for (auto& [id, entry] : entries_) ids.push_back(id);

    for (std::uint64_t id : ids) {
        auto found = entries_.find(id);
        if (found == entries_.end()) continue;
        Entry& entry = *found->second;
        if (entry.running) continue;
        if (!entry.hostHandle) {  // cannot happen while hosts stop their routines; kept safe anyway
            Remove(id);
            continue;
        }
        bool due = false;
        try {
            due = Due(entry, phase, frame, time, unscaledTime);
        } catch (...) {
            log::Error("Routine of {0} ended with an error in its wait condition: {1}", entry.description,
                       ErrorText(std::current_exception()));
            Remove(id);
            continue;
        }
        if (due) Resume(entry);
    }
}

void RoutineScheduler::Resume(Entry& entry) {
    std::uint64_t id = entry.id.value;
    // While this is set, Stop only marks the entry, so a frame is not destroyed while it executes.
    entry.running = true;
    ++resuming_;
    entry.state.leaf.resume();
    --resuming_;
    entry.running = false;

    // Tested before the stopped flag, so a routine that was stopped and then failed still has its
    // error logged.
    if (entry.top.Done()) {
        if (std::exception_ptr error = entry.top.handle_.promise().exception)
            log::Error("Routine of {0} ended with an error: {1}", entry.description, ErrorText(error));
        Remove(id);
    } else if (entry.stopped || !entry.hostHandle) {
        Remove(id);
    }
}

void RoutineScheduler::Remove(std::uint64_t id) {
    auto found = entries_.find(id);
    if (found == entries_.end()) return;
    // Out of the table first: destroying the frame runs the routine's destructors, which may
    // start or stop routines.
    std::unique_ptr<Entry> entry = std::move(found->second);
    entries_.erase(found);
    entry.reset();
}

// Takes the first entry anew each time, as destructors run by Remove may alter the table.
void RoutineScheduler::Clear() {
    while (!entries_.empty()) Remove(entries_.begin()->first);
}

}  // namespace engine
