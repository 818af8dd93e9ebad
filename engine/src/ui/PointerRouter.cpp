/*
 * Turns raw pointer events into handler calls on UI components, with one Press record per pointer
 * id from down to release or cancel. Down picks the objects that will get the release, click and
 * exit. Move reports leaving and starts or continues a drag. End sends the closing calls.
 * Components are held as handles and checked again before each call, since handlers can change the
 * scene.
 */
#include "PointerRouter.h"

#include "engine/ui/DragPassThrough.h"
#include "engine/ui/UiQueries.h"

#include <cmath>

namespace engine::detail {
namespace {

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

template <class Handler>
std::vector<Handle<Component>> HandlersOn(const GameObject& object) {
    std::vector<Handle<Component>> handlers;
    // Checks only that the component itself is enabled; Send also requires it to be active at the
    // moment of the call.
    for (Component* component : object.GetComponents<Component>())
        if (dynamic_cast<Handler*>(component) && component->Enabled()) handlers.emplace_back(component);
    return handlers;
}

// The object itself or its nearest ancestor with an enabled Handler.
template <class Handler>
GameObject* NearestWith(GameObject* object) {
    for (; object; object = object->Parent())
        if (!HandlersOn<Handler>(*object).empty()) return object;
    return nullptr;
}

// Calls every enabled Handler on the object; a handler may disable or destroy others.
template <class Handler, class Call>
void Send(GameObject* object, Call call) {
    if (!object) return;
    // The list is complete before the first call, so handlers added meanwhile are not called, and
    // emptied handles are skipped.
    for (const Handle<Component>& handle : HandlersOn<Handler>(*object))
        if (Component* component = handle.Get(); component && component->IsActiveAndEnabled())
            call(*dynamic_cast<Handler*>(component));
}

// One of the three interfaces is enough to take a drag; SendToDragHandlers later skips the calls a
// component does not implement.
bool IsDragHandler(Component& component) {
    return dynamic_cast<IBeginDragHandler*>(&component) || dynamic_cast<IDragHandler*>(&component) ||
           dynamic_cast<IEndDragHandler*>(&component);
}

// The drag handlers on the object that take this drag.
std::vector<Handle<Component>> DragTakers(const GameObject& object, const PointerEventData& data) {
    std::vector<Handle<Component>> takers;
    for (Component* component : object.GetComponents<Component>()) {
        if (!component->IsActiveAndEnabled() || !IsDragHandler(*component)) continue;
        const auto* filter = dynamic_cast<const IDragFilter*>(component);
        // A component without a filter takes any drag.
        if (!filter || filter->AcceptsDrag(data)) takers.emplace_back(component);
    }
    return takers;
}

std::vector<Handle<Component>> FindDragTakers(GameObject* from, const PointerEventData& data) {
    // Each level tries the object itself, then the targets of its enabled DragPassThrough in list
    // order, and only then the parent. The first object with takers wins, so all takers of a drag
    // sit on one object.
    for (GameObject* object = from; object; object = object->Parent()) {
        if (auto takers = DragTakers(*object, data); !takers.empty()) return takers;
        const DragPassThrough* pass = object->GetComponent<DragPassThrough>();
        if (!pass || !pass->Enabled()) continue;
        for (const Handle<GameObject>& target : pass->targets)
            if (target)
                if (auto takers = DragTakers(*target, data); !takers.empty()) return takers;
    }
    return {};
}

template <class Handler, class Call>
void SendToDragHandlers(const std::vector<Handle<Component>>& handlers, Call call) {
    for (const Handle<Component>& handle : handlers)
        if (Component* component = handle.Get(); component && component->IsActiveAndEnabled())
            if (auto* handler = dynamic_cast<Handler*>(component)) call(*handler);
}

}  // namespace

PointerEventData PointerRouter::Data(const Press& press, int id, Vector2 delta) const {
    return {id, press.position, press.pressPosition, delta, press.hit.Get()};
}

void PointerRouter::Process(std::span<const PointerEvent> events) {
    for (const PointerEvent& event : events) {
        auto found = presses_.find(event.id);
        switch (event.kind) {
            case PointerEvent::Kind::Down:
                // A press whose release never came ends first.
                if (found != presses_.end()) End(event.id, found->second, Ending::Cancelled);
                Down(event.id, event.position);
                break;
            case PointerEvent::Kind::Move:
                if (found != presses_.end()) Move(found->second, event.id, event.position);
                break;
            case PointerEvent::Kind::Up:
                if (found == presses_.end()) break;
                // The last stretch counts as a move, so a release far from the press can still
                // start a drag and rule out the click.
                Move(found->second, event.id, event.position);
                End(event.id, found->second, Ending::Lifted);
                break;
            case PointerEvent::Kind::Cancel:
                if (found != presses_.end()) End(event.id, found->second, Ending::Cancelled);
                break;
        }
    }
}

void PointerRouter::Down(int id, Vector2 position) {
    GameObject* hit = RaycastUi(position);
    Press& press = presses_[id];
    press = Press{};
    press.hit = hit;
    press.pressPosition = press.position = position;
    // Receivers are fixed at the press: the release goes to the object pressed, even when the
    // pointer is over another one by then.
    press.upTarget = NearestWith<IPointerUpHandler>(hit);
    press.clickTarget = NearestWith<IPointerClickHandler>(hit);
    press.exitTarget = NearestWith<IPointerExitHandler>(hit);
    const PointerEventData data = Data(press, id, {});
    Send<IPointerDownHandler>(NearestWith<IPointerDownHandler>(hit), [&](auto& h) { h.OnPointerDown(data); });
}

void PointerRouter::Move(Press& press, int id, Vector2 position) {
    const Vector2 delta = position - press.position;
    press.position = position;
    // A move without any change of position sends nothing.
    if (delta == Vector2{}) return;

    if (!press.exited && press.exitTarget) {
        GameObject* over = RaycastUi(position);
        if (!over || !over->IsChildOf(*press.exitTarget)) {
            // Sent once per press: coming back and leaving again gives no second exit, and End
            // skips it too.
            press.exited = true;
            const PointerEventData data = Data(press, id, delta);
            Send<IPointerExitHandler>(press.exitTarget.Get(), [&](auto& h) { h.OnPointerExit(data); });
        }
    }

    if (press.dragging) {
        const PointerEventData data = Data(press, id, delta);
        SendToDragHandlers<IDragHandler>(press.dragHandlers, [&](auto& h) { h.OnDrag(data); });
        return;
    }
    // Measured from the press and not from the last event, so many small steps add up: an offset
    // of (3, 4) counts as 5.
    if (Length(position - press.pressPosition) < kDragThreshold) return;
    // Far enough from the press: a drag, never a click.
    press.clickTarget.Reset();
    // Filters get the whole offset from the press as delta, which shows the drag's direction
    // better than the last small step. If nobody takes it, the next move beyond the threshold asks
    // again.
    press.dragHandlers = FindDragTakers(press.hit.Get(), Data(press, id, position - press.pressPosition));
    if (press.dragHandlers.empty()) return;
    press.dragging = true;
    // The press ends for its object when another one takes the drag (a button in a scroll view).
    GameObject* dragObject = &press.dragHandlers.front().Get()->GetGameObject();
    if (press.upTarget && press.upTarget.Get() != dragObject) {
        // Set before the call and read by End, so the object gets a single release per press.
        press.upSent = true;
        const PointerEventData data = Data(press, id, delta);
        Send<IPointerUpHandler>(press.upTarget.Get(), [&](auto& h) { h.OnPointerUp(data); });
    }
    const PointerEventData data = Data(press, id, delta);
    // The move that starts a drag sends only the begin call; OnDrag follows from the next move.
    SendToDragHandlers<IBeginDragHandler>(press.dragHandlers, [&](auto& h) { h.OnBeginDrag(data); });
}

void PointerRouter::End(int id, Press& pressRef, Ending ending) {
    // Handlers may press again with this id; work on a copy.
    const Press press = pressRef;
    // Erased before any handler runs, so a new press made by a handler is not removed afterwards.
    presses_.erase(id);
    const PointerEventData data = Data(press, id, {});
    if (!press.upSent) Send<IPointerUpHandler>(press.upTarget.Get(), [&](auto& h) { h.OnPointerUp(data); });
    // A click needs a real release whose nearest click handler is the one found at the press.
    // Releasing over a child of that object still counts, unless the child handles clicks itself.
    if (ending == Ending::Lifted && press.clickTarget &&
        NearestWith<IPointerClickHandler>(RaycastUi(press.position)) == press.clickTarget.Get())
        Send<IPointerClickHandler>(press.clickTarget.Get(), [&](auto& h) { h.OnPointerClick(data); });
    // End-of-drag calls follow the release and are also sent on cancel, so handlers can finish
    // what OnBeginDrag started.
    if (press.dragging) SendToDragHandlers<IEndDragHandler>(press.dragHandlers, [&](auto& h) { h.OnEndDrag(data); });
    if (!press.exited) Send<IPointerExitHandler>(press.exitTarget.Get(), [&](auto& h) { h.OnPointerExit(data); });
}

}  // namespace engine::detail
