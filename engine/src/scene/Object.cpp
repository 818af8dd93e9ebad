/*
 * Gives each object its identity and offers two ways to destroy it. Destroy only marks and queues
 * the object, while DestroyImmediate runs the full teardown in EngineAccess before it returns.
 */
#include "engine/scene/Object.h"

#include "../core/EngineState.h"
#include "Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++), liveness_(std::make_shared<detail::Liveness>()) {}

Object::~Object() { MarkDead(); }

void Destroy(Object* object) {
    // The pending mark makes repeated calls harmless: an object enters the queue once.
    if (!object || object->IsDestroyPending()) return;
    if (auto* transform = dynamic_cast<Transform*>(object)) {
        log::Error("The Transform of \"{0}\" cannot be destroyed on its own; destroy the game object instead",
                   transform->Name());
        return;
    }
    EngineAccess::MarkDestroyPending(*object);
    CurrentState().destroyQueue.emplace_back(object);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    // Does not look at the pending mark, so an object already queued by Destroy can still be
    // destroyed at once.
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) EngineAccess::DestroyNow(*gameObject);
    else if (auto* component = dynamic_cast<Component*>(object)) EngineAccess::DestroyNow(*component);
}

}  // namespace engine
