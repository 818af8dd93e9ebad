#pragma once
// The lifecycle machinery behind components and game objects: waking, enabling and disabling,
// destruction, and guarded hook calls. Engine sources only.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct EngineAccess {
    // Awake if not yet, then OnEnable if enabled and active and not yet enabled.
    static void Wake(Component& component);
    // OnDisable if OnEnable ran.
    static void Sleep(Component& component);
    // Runs Wake or Sleep over `object` and its descendants that are active in themselves, after
    // the object's active-in-hierarchy state changed to `active`.
    static void Propagate(GameObject& object, bool active);

    static void DestroyNow(Component& component);
    static void DestroyNow(GameObject& object);
    static void MarkDestroyPending(Object& object) { object.destroyPending_ = true; }

    // Registers a new component with the engine and wakes it (or queues it in a scope).
    static void Added(Component& component);
    static void Unregister(const Component& component);

    static void Start(Component& component);
    static void Update(Component& component);
    static void LateUpdate(Component& component);
    static bool Started(const Component& component) { return component.started_; }
    static bool Awoken(const Component& component) { return component.awoken_; }

    // Ends the outermost construction scope.
    static void FlushConstructed();

    static void SetScene(GameObject& object, Scene& scene);
};

}  // namespace engine
