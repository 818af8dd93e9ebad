/*
 * Runs the hooks of components in a fixed order while keeping the engine's lists in step with
 * them. Flags on each component record which hooks have run, so Wake, Sleep and the two DestroyNow
 * overloads can be re-entered from inside a hook without calling one twice. A hook may destroy
 * anything, so lists are copied into handles first and each handle is tested again before use.
 * Added puts a component into the engine's list and Unregister takes it out, which has to happen
 * before the owner frees it.
 */
#include "Lifecycle.h"

#include "../core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <exception>

namespace engine {
namespace {

// A hook that throws is logged and the frame goes on. The component may have destroyed itself
// before throwing, so its names are read only if it is still there.
template <class F>
void Guarded(Component& component, const char* hook, F&& call) {
    Handle<Component> handle(component);
    // Called only from the catch blocks, so the handle is tested after the hook has run.
    auto where = [&] {
        return handle ? handle->TypeName() + "." + hook + " on \"" + handle->Name() + "\""
                      : std::string("a destroyed component's ") + hook;
    };
    try {
        call();
    } catch (const std::exception& error) {
        log::Error("{0} threw: {1}", where(), error.what());
    } catch (...) {
        log::Error("{0} threw an unknown error", where());
    }
}

// Takes a snapshot, so hooks can add or remove components while a caller loops over it. The
// Transform is left out: it gets none of these hooks and lives as long as its object.
std::vector<Handle<Component>> ComponentsOf(const GameObject& object) {
    std::vector<Handle<Component>> handles;
    for (Component* component : object.GetAllComponents())
        if (!dynamic_cast<Transform*>(component)) handles.emplace_back(component);
    return handles;
}

// Parents come before their children, so the first entry is the object the walk started from.
void CollectSubtree(GameObject& object, std::vector<Handle<GameObject>>& out) {
    out.emplace_back(object);
    for (GameObject* child : object.Children()) CollectSubtree(*child, out);
}

}  // namespace

void EngineAccess::Wake(Component& component) {
    // A component queued in a construction scope is refused here; FlushConstructed clears the flag
    // and calls Wake again.
    if (component.beingDestroyed_ || component.awaitingConstruction_) return;
    if (!component.gameObject_->ActiveInHierarchy()) return;
    Handle<Component> alive(component);
    if (!component.awoken_) {
        // Set before the hook, so an Awake that leads back into Wake does not run a second time.
        // An Awake that throws still counts as done.
        component.awoken_ = true;
        Guarded(component, "Awake", [&] { component.Awake(); });
        if (!alive || component.beingDestroyed_) return;
    }
    // Everything is tested again because Awake may have disabled the component, deactivated its
    // object, or already caused OnEnable through a nested Wake.
    if (component.enabled_ && !component.enabledCalled_ && component.gameObject_->ActiveInHierarchy()) {
        component.enabledCalled_ = true;
        Guarded(component, "OnEnable", [&] { component.OnEnable(); });
    }
}

void EngineAccess::Sleep(Component& component) {
    if (!component.enabledCalled_) return;
    // Cleared before the hook, so OnDisable cannot be entered twice for one OnEnable.
    component.enabledCalled_ = false;
    Guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

// Handles the object's own components first, then recurses into its children. If an OnEnable
// deactivates the object during Propagate(true), the nested Propagate(false) puts to sleep what
// was already woken, and the outer call stops at its next check.
void EngineAccess::Propagate(GameObject& object, bool active) {
    Handle<GameObject> alive(object);
    for (Handle<Component>& component : ComponentsOf(object)) {
        // A hook may have flipped the state back; the call that did so propagates its own change.
        if (!alive || object.ActiveInHierarchy() != active) return;
        if (!component) continue;
        if (active) Wake(*component);
        else Sleep(*component);
    }
    // Listed only after the object's own hooks have run, so children they added are included and
    // children they removed are not.
    std::vector<Handle<GameObject>> children;
    for (GameObject* child : object.Children()) children.emplace_back(child);
    for (Handle<GameObject>& child : children) {
        if (!alive || object.ActiveInHierarchy() != active) return;
        // A child that is inactive in itself was inactive before and stays so, hence its whole
        // subtree is skipped.
        if (child && child->activeSelf_ && !child->beingDestroyed_) Propagate(*child, active);
    }
}

void EngineAccess::Added(Component& component) {
    Engine::State& state = CurrentState();
    state.components.push_back(&component);
    if (state.constructionDepth > 0) {
        // Holds back Awake until the scope ends, when the other objects built in it exist too.
        component.awaitingConstruction_ = true;
        state.constructed.emplace_back(component);
        return;
    }
    Wake(component);
}

// Empties the slot instead of erasing it, so the other entries keep their positions, even when
// this happens during a walk over the list. Code that reads the list must expect null entries. The
// search starts at the back, where the newest components are.
void EngineAccess::Unregister(const Component& component) {
    auto& components = CurrentState().components;
    auto found = std::find(components.rbegin(), components.rend(), &component);
    if (found != components.rend()) *found = nullptr;
}

void EngineAccess::FlushConstructed() {
    Engine::State& state = CurrentState();
    // The list is taken over first, so components queued by the hooks below go into a fresh one.
    std::vector<Handle<Component>> constructed = std::move(state.constructed);
    state.constructed.clear();
    // All flags are cleared before the first Awake runs. With a single loop, an Awake that
    // activates a later object would find its components still refused by Wake.
    for (Handle<Component>& component : constructed)
        if (component) component->awaitingConstruction_ = false;
    for (Handle<Component>& component : constructed)
        if (component) Wake(*component);
}

void EngineAccess::Start(Component& component) {
    // Set before the hook, so a Start that throws is not taken as still to be run.
    component.started_ = true;
    Guarded(component, "Start", [&] { component.Start(); });
}

void EngineAccess::Update(Component& component) {
    Guarded(component, "Update", [&] { component.Update(); });
}

void EngineAccess::LateUpdate(Component& component) {
    Guarded(component, "LateUpdate", [&] { component.LateUpdate(); });
}

namespace {

// Ends what runs on a component: its routines and its delayed calls.
void StopWork(Component& component) {
    Engine::State& state = CurrentState();
    state.routines.StopAll(component);
    state.delayedCalls.Cancel(component, std::nullopt);
}

}  // namespace

// Order matters: OnDisable, end of running work, OnDestroy, removal from the engine's list, and
// only then the release of the memory.
void EngineAccess::DestroyNow(Component& component) {
    if (component.beingDestroyed_) return;
    if (dynamic_cast<Transform*>(&component)) {
        log::Error("The Transform of \"{0}\" cannot be destroyed on its own; destroy the game object instead",
                   component.Name());
        return;
    }
    // Set before any hook, so a hook that destroys this component again returns at the top, and
    // Wake can no longer enable it.
    component.beingDestroyed_ = true;
    component.destroyPending_ = true;
    Handle<Component> alive(component);
    Sleep(component);
    StopWork(component);
    // A component that never had Awake gets no OnDestroy either.
    if (component.awoken_ && !component.destroyed_) {
        component.destroyed_ = true;
        Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    if (!alive) return;  // a hook destroyed the whole object, this component with it
    StopWork(component);  // OnDestroy may have started more
    Unregister(component);

    auto& owned = component.gameObject_->components_;
    auto found = std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; });
    if (found != owned.end()) {
        // Ownership moves to a local before the erase, so the destructor runs when the object's
        // list no longer holds the component.
        std::unique_ptr<Component> doomed = std::move(*found);
        owned.erase(found);
    }
}

// Destroys the object with its whole subtree. Marking every member first makes a nested DestroyNow
// on one of them return at once, so the tree is taken apart only by this outer call, unless a hook
// destroys an ancestor.
void EngineAccess::DestroyNow(GameObject& object) {
    if (object.beingDestroyed_) return;
    std::vector<Handle<GameObject>> subtree;
    CollectSubtree(object, subtree);
    for (Handle<GameObject>& member : subtree) {
        member->beingDestroyed_ = true;
        member->destroyPending_ = true;
    }

    // Every OnDisable first, then every OnDestroy: the tree is whole while they run.
    for (Handle<GameObject>& member : subtree)
        if (member)
            for (Handle<Component>& component : ComponentsOf(*member))
                if (component) Sleep(*component);
    for (Handle<GameObject>& member : subtree) {
        if (!member) continue;
        for (Handle<Component>& component : ComponentsOf(*member)) {
            if (!component) continue;
            // From here a hook that calls DestroyNow on this component has no effect; it is freed
            // together with its object.
            component->beingDestroyed_ = true;
            component->destroyPending_ = true;
            StopWork(*component);
            if (component->awoken_ && !component->destroyed_) {
                component->destroyed_ = true;
                Component& target = *component;
                Guarded(target, "OnDestroy", [&] { target.OnDestroy(); });
            }
            // OnDestroy may have started routines or delayed calls again, and they must not
            // outlive the component.
            if (component) StopWork(*component);
        }
    }

    if (!subtree.front()) return;  // a hook destroyed an ancestor, and this tree with it

    // What the hooks added to the tree goes with it.
    std::vector<Handle<GameObject>> finalTree;
    // Walked afresh, since the first list lacks objects and components added by hooks. No hooks
    // run from here to the release, so plain references are enough.
    CollectSubtree(object, finalTree);
    for (Handle<GameObject>& member : finalTree)
        for (auto& component : member->components_) {
            StopWork(*component);
            Unregister(*component);
        }

    // The list that owns the object. Moving the pointer out before the erase keeps that list
    // consistent while the destructors of the subtree run.
    auto& siblings = object.Siblings();
    auto found = std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == &object; });
    if (found != siblings.end()) {
        std::unique_ptr<GameObject> doomed = std::move(*found);
        siblings.erase(found);
    }
}

// Each object stores its own scene pointer, so the whole subtree has to be updated.
void EngineAccess::SetScene(GameObject& object, Scene& scene) {
    object.scene_ = &scene;
    for (auto& child : object.children_) SetScene(*child, scene);
}

}  // namespace engine
