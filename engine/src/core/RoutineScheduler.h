#pragma once
// Runs the routines of all components: owns each routine's coroutine frame in an entry that
// belongs to its host component, and resumes the entries whose wait is over in the routine and
// end-of-frame steps. See engine/core/Routine.h for the rules it keeps.
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Component;

namespace detail {
struct RoutineState {
    Routine::CoroutineHandle leaf;  // the innermost frame, the one to resume
    RoutineWait wait;
};
}  // namespace detail

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();

    RoutineId Start(Component& host, Routine routine);
    void Stop(const Component& host, RoutineId id);
    void StopAll(const Component& host);
    // Resumes, once each, the entries present at the call whose wait is over in `phase`
    // (FramePhase::Routines or FramePhase::EndOfFrame).
    void RunPhase(FramePhase phase, std::int64_t frame, double time, double unscaledTime);
    // Destroys every frame (engine shutdown).
    void Clear();

    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        RoutineId id;
        const Component* host = nullptr;
        Handle<Component> hostHandle;
        std::string description;  // for logs, taken at start: the host may be gone by then
        Routine top;
        detail::RoutineState state;
        bool running = false;
        bool stopped = false;
    };

    bool Due(Entry& entry, FramePhase phase, std::int64_t frame, double time, double unscaledTime);
    void Resume(Entry& entry);
    void Remove(std::uint64_t id);

    std::map<std::uint64_t, std::unique_ptr<Entry>> entries_;  // by id = in start order
    std::uint64_t nextId_ = 1;
    int resuming_ = 0;
};

}  // namespace engine
