#pragma once
// The base of everything that lives in a scene (game objects and their components), and the
// weak handle through which anything outside the tree refers to it.
//
// Ownership: a scene owns its root objects, an object owns its children and its components.
// Nobody else owns them. Code that keeps a reference across frames keeps a Handle<T>, which
// reads as empty once the target has been destroyed. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
struct Liveness {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the process, never reused.
    std::uint64_t InstanceId() const { return instanceId_; }
    // True from Destroy() until the object is really destroyed at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    const std::shared_ptr<detail::Liveness>& Liveness() const { return liveness_; }

protected:
    // Called when the target really goes: handles read as empty from here on.
    void MarkDead() { liveness_->alive = false; }

private:
    friend class Engine;
    friend struct EngineAccess;
    std::uint64_t instanceId_;
    std::shared_ptr<detail::Liveness> liveness_;
    bool destroyPending_ = false;
};

// A weak reference to a scene object or component.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : target_(target) {
        if (target) liveness_ = target->Liveness();
    }
    Handle(T& target) : Handle(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    // The target, or nullptr once it has been destroyed (or if the handle is empty).
    T* Get() const { return liveness_ && liveness_->alive ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() {
        target_ = nullptr;
        liveness_.reset();
    }

    // Two handles are equal when they read the same target (two dead handles are equal).
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    T* target_ = nullptr;
    std::shared_ptr<detail::Liveness> liveness_;
};

template <class T>
Handle(T*) -> Handle<T>;
template <class T>
Handle(T&) -> Handle<T>;

// A callback that calls `f(target, args...)` while the target lives and does nothing after.
// `f` may be a member function pointer of T or any callable taking T& first.
template <class T, class F>
auto Bind(Handle<T> target, F f) {
    return [target = std::move(target), f = std::move(f)](auto&&... args) {
        if (T* object = target.Get()) std::invoke(f, *object, std::forward<decltype(args)>(args)...);
    };
}

// Destroys a game object (with its children and components) or a component at the end of the
// current frame, after the end-of-frame routines. Safe on nullptr and on objects already
// pending. A game object's Transform cannot be destroyed on its own (logged as an error).
void Destroy(Object* object);
// Destroys at once. Never call it on an object whose hook is running further up the stack,
// except for a routine's own host (the routine ends at its next suspension point).
void DestroyImmediate(Object* object);

}  // namespace engine
