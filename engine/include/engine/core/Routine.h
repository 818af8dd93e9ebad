#pragma once
// Routines: C++20 coroutines that run across frames on a host component.
//
//   Routine Popup::Open() {
//       co_await WaitSeconds(2);             // scaled engine time
//       co_await WaitUntil([this] { return loaded_; });
//       co_await Fade();                     // another routine, run to its end
//       co_await EndOfFrame();
//   }
//   component.StartRoutine(Open());
//
// Rules the scheduler keeps:
// - The coroutine frame is owned by the scheduler entry of its host component. Stopping the
//   routine, or destroying the host, destroys the suspended frame (its locals' destructors run);
//   a routine never resumes after its host is gone, so its body may use the host freely.
// - An awaited routine is owned by the frame that awaits it and runs as part of the same entry;
//   when it ends, the awaiting routine continues at once. An exception it throws comes out of
//   the co_await.
// - Each routine resumes at most once per frame step, never from inside another routine's
//   resumption: a routine started from inside a routine first runs in the next routine step.
// - Every wait except a satisfied WaitUntil lasts at least until the next frame, except
//   EndOfFrame, which resumes in the current frame's end-of-frame step.
// - An exception that leaves the routine is logged as an error and ends that routine only.
// - A routine is a function body, not a closure: take parameters by value, and don't make a
//   capturing lambda into a coroutine (the lambda object dies before the routine does).
// - A WaitUntil predicate captures only pointers and references (to the routine's own locals,
//   say), never an owner such as a shared_ptr or a Handle: GCC 12 can destroy the temporaries
//   of a co_await expression twice when the wait is already satisfied, which would release
//   such an owner twice.
// Main thread only.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

namespace detail {
struct RoutineState;
}

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::RoutineState* state = nullptr;  // the scheduler entry this frame runs in
        CoroutineHandle continuation;           // the awaiting routine, for a nested one
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(CoroutineHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(CoroutineHandle finished) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return handle_ && handle_.done(); }

    // Awaiting another routine runs it inside the awaiting one until it ends.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    friend class RoutineScheduler;
    explicit Routine(CoroutineHandle handle) : handle_(handle) {}
    CoroutineHandle handle_;
};

struct Routine::Awaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
    std::coroutine_handle<> await_suspend(CoroutineHandle parent) noexcept;
    void await_resume();
};

inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this)}; }

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { FirstRun, NextFrame, Seconds, RealtimeSeconds, Until, EndOfFrame };
    Kind kind = Kind::FirstRun;
    std::int64_t frame = 0;   // the frame in which it suspended
    double deadline = 0;      // Seconds: scaled time; RealtimeSeconds: unscaled time
    std::function<bool()> predicate;
};

namespace detail {
// Records the wait for the scheduler and suspends `routine`.
void Suspend(Routine::CoroutineHandle routine, RoutineWait wait);
RoutineWait MakeWait(RoutineWait::Kind kind, double seconds = 0);
}  // namespace detail

// Resumes in the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const {
        detail::Suspend(h, detail::MakeWait(RoutineWait::Kind::NextFrame));
    }
    void await_resume() const noexcept {}
};

// Resumes in the first routine step (of a later frame) at which `seconds` of scaled time have
// passed since the wait began.
struct WaitSeconds {
    explicit WaitSeconds(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const {
        detail::Suspend(h, detail::MakeWait(RoutineWait::Kind::Seconds, seconds));
    }
    void await_resume() const noexcept {}
};

// Like WaitSeconds with unscaled time (unaffected by the time scale).
struct WaitSecondsRealtime {
    explicit WaitSecondsRealtime(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const {
        detail::Suspend(h, detail::MakeWait(RoutineWait::Kind::RealtimeSeconds, seconds));
    }
    void await_resume() const noexcept {}
};

// Goes on at once if `predicate` is already true; otherwise checks it in each later routine
// step and resumes in the first one where it is true.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::CoroutineHandle h) {
        RoutineWait wait = detail::MakeWait(RoutineWait::Kind::Until);
        wait.predicate = std::move(predicate);
        detail::Suspend(h, std::move(wait));
    }
    void await_resume() const noexcept {}
};

// Resumes in the end-of-frame step: this frame's if it has not run yet, else the next frame's.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const {
        detail::Suspend(h, detail::MakeWait(RoutineWait::Kind::EndOfFrame));
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
