/*
 * Passes control between nested routines and records what the running one waits for. Awaiting a
 * child links it to its parent and jumps straight into it; when the child finishes, FinalAwaiter
 * jumps back. The routines of one chain share a RoutineState, whose leaf is kept at the innermost
 * running routine.
 */
#include "engine/core/Routine.h"

#include "RoutineScheduler.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(CoroutineHandle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.continuation) {
        // The parent runs on from here, so it becomes the leaf before control passes to it.
        promise.state->leaf = promise.continuation;
        return promise.continuation;
    }
    // An outermost routine has no parent: control returns to whoever resumed it.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(CoroutineHandle parent) noexcept {
    promise_type& promise = child.handle_.promise();
    promise.state = parent.promise().state;
    promise.continuation = parent;
    promise.state->leaf = child.handle_;
    return child.handle_;
}

void Routine::Awaiter::await_resume() {
    // Rethrows in the parent what the child threw, so an error climbs the chain one await at a
    // time.
    if (child.handle_ && child.handle_.promise().exception) std::rethrow_exception(child.handle_.promise().exception);
}

void detail::Suspend(Routine::CoroutineHandle routine, RoutineWait wait) {
    detail::RoutineState* state = routine.promise().state;
    state->leaf = routine;
    state->wait = std::move(wait);
}

RoutineWait detail::MakeWait(RoutineWait::Kind kind, double seconds) {
    RoutineWait wait;
    wait.kind = kind;
    wait.frame = Time::FrameCount();
    switch (kind) {
        case RoutineWait::Kind::Seconds: wait.deadline = Time::SinceStart() + seconds; break;
        case RoutineWait::Kind::RealtimeSeconds: wait.deadline = Time::UnscaledSinceStart() + seconds; break;
        case RoutineWait::Kind::EndOfFrame: {
            // This frame's end-of-frame step if it is still ahead, else the next frame's.
            FramePhase phase = Engine::Current().Phase();
            // A step already under way does not count: a wait made during the end-of-frame step of
            // frame 10 is for frame 11.
            bool ahead = phase >= FramePhase::Input && phase < FramePhase::EndOfFrame;
            wait.frame = ahead ? wait.frame : wait.frame + 1;
            break;
        }
        default: break;
    }
    return wait;
}

}  // namespace engine
