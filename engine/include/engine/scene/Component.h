#pragma once
// A behaviour attached to a game object. Subclasses override the lifecycle hooks they need.
//
// Lifecycle, in order:
//   Awake      once, when the object is first active in the hierarchy (at AddComponent if it
//              already is; after a ConstructionScope ends if one is open)
//   OnEnable   each time the component becomes enabled while its object is active
//   Start      once, at the beginning of the first update step in which it is enabled and active,
//              before its first Update
//   Update, LateUpdate   each frame while enabled and active (after Start)
//   OnDisable  each time it stops being enabled-and-active (also before destruction)
//   OnDestroy  once, when destroyed, if Awake ran
// A routine started on a component keeps running while the component is disabled or its object
// inactive; it ends when it finishes, is stopped, or the component is destroyed.
// Main thread only.
#include "engine/core/Routine.h"
#include "engine/scene/Object.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    // The object's name.
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // The name this component's type is registered under (see TypeRegistry), else its C++ name.
    std::string TypeName() const;

    // Routines: the routine runs at once up to its first suspension point, except when started
    // from inside a running routine; then it first runs in the next routine step.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Delayed calls of this component's named operations (see TypeRegistry). The time is scaled
    // time; due calls run in the frame's delayed-call step. An unknown operation is logged as an
    // error and nothing is scheduled.
    void Invoke(std::string_view operation, float delaySeconds);
    // Calls after `delaySeconds`, then every `repeatSeconds` (> 0) until cancelled.
    void InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view operation) const;

    // Calls `operation` on every component of this component's object that has it.
    bool SendMessage(std::string_view operation, std::optional<std::string> argument = {}) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend struct EngineAccess;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;      // OnDestroy ran
    bool beingDestroyed_ = false;
    bool awaitingConstruction_ = false;  // added inside an open ConstructionScope
};

}  // namespace engine
