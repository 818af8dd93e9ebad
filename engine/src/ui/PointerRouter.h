#pragma once
// Turns pointer events into the handler calls of engine/ui/PointerEvents.h on the objects the
// pointers hit, one press per pointer id. Main thread only.
#include "engine/core/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerEvents.h"

#include <map>
#include <span>
#include <vector>

namespace engine::detail {

class PointerRouter {
public:
    void Process(std::span<const PointerEvent> events);

private:
    struct Press {
        Handle<GameObject> hit;
        Handle<GameObject> upTarget;
        Handle<GameObject> clickTarget;
        Handle<GameObject> exitTarget;
        std::vector<Handle<Component>> dragHandlers;  // the handlers that took the drag
        Vector2 pressPosition;
        Vector2 position;
        bool dragging = false;
        bool upSent = false;
        bool exited = false;
    };
    enum class Ending { Lifted, Cancelled };

    void Down(int id, Vector2 position);
    void Move(Press& press, int id, Vector2 position);
    void End(int id, Press& press, Ending ending);
    PointerEventData Data(const Press& press, int id, Vector2 delta) const;

    std::map<int, Press> presses_;
};

}  // namespace engine::detail
