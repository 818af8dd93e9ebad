/*
 * The common part of components: it passes questions about the object on to the owning GameObject,
 * and routines and delayed calls on to the engine state, which files them under this component.
 * GameObject sets `gameObject_` when it takes a component in, and the calls that read the object's
 * name or transform need that to have happened.
 */
#include "engine/scene/Component.h"

#include "../core/EngineState.h"
#include "Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

const std::string& Component::Name() const { return gameObject_->Name(); }

void Component::SetEnabled(bool enabled) {
    // Setting the same value again must not wake or put to sleep a second time.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // In these states only the flag is recorded; neither Wake nor Sleep runs.
    if (!gameObject_ || beingDestroyed_ || awaitingConstruction_) return;
    if (enabled) EngineAccess::Wake(*this);
    else EngineAccess::Sleep(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy(); }

// typeid of the dereferenced object gives the derived class, not Component.
std::string Component::TypeName() const { return TypeNameOf(typeid(*this)); }

RoutineId Component::StartRoutine(Routine routine) {
    if (beingDestroyed_) {
        log::Warning("{0} on \"{1}\" is being destroyed; the routine is not started", TypeName(), Name());
        return {};
    }
    return CurrentState().routines.Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { CurrentState().routines.Stop(*this, id); }

void Component::StopAllRoutines() { CurrentState().routines.StopAll(*this); }

namespace {

// Schedules a delayed call after checking that the component's type has the operation.
void Schedule(Component& component, std::string_view operation, float delaySeconds, float repeatSeconds) {
    // A misspelt operation is reported here, at the call that named it, and not when the delay has
    // passed.
    const TypeInfo* type = TypeRegistry::Global().FindFor(component);
    if (!type || !type->FindOperation(operation)) {
        log::Error("Invoke: {0} has no operation \"{1}\"; add it to the type's ComponentRegistration",
                   component.TypeName(), operation);
        return;
    }
    // The due time is absolute: a delay of 2.5 asked for at second 10 is due at 12.5. The name is
    // copied because the caller's view may be gone by then.
    CurrentState().delayedCalls.Add(component, std::string(operation), Time::SinceStart() + delaySeconds,
                                    repeatSeconds);
}

}  // namespace

void Component::Invoke(std::string_view operation, float delaySeconds) {
    // A repeat interval of 0 marks a single call; InvokeRepeating refuses that value.
    if (!beingDestroyed_) Schedule(*this, operation, delaySeconds, 0);
}

void Component::InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
    // Written as a negation so that NaN is refused as well.
    if (!(repeatSeconds > 0)) {
        log::Error("InvokeRepeating of {0}.{1} needs a repeat interval above 0 seconds, not {2}", TypeName(), operation,
                   repeatSeconds);
        return;
    }
    if (!beingDestroyed_) Schedule(*this, operation, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() { CurrentState().delayedCalls.Cancel(*this, std::nullopt); }

void Component::CancelInvoke(std::string_view operation) { CurrentState().delayedCalls.Cancel(*this, operation); }

bool Component::IsInvoking() const { return CurrentState().delayedCalls.Has(*this, std::nullopt); }

bool Component::IsInvoking(std::string_view operation) const {
    return CurrentState().delayedCalls.Has(*this, operation);
}

// Goes to the object's components that have the operation, which can include this one.
bool Component::SendMessage(std::string_view operation, std::optional<std::string> argument) const {
    return gameObject_->SendMessage(operation, std::move(argument));
}

}  // namespace engine
