#pragma once
// What a component implements to react to pointers on its object (or on a child that passes the
// pointer up): the UI event system calls the nearest implementer, from the object hit upwards
// (every enabled implementer on that object).
//
// For one press: down, when the pointer goes down on the object; exit, once, when the pointer
// leaves the object that took the press, or else when it is lifted; up, when it is lifted (or
// when a drag starts on another object); click, when it is lifted over the same click handler
// without having dragged. A drag starts once the pointer has moved kDragThreshold reference
// pixels from where it went down: begin-drag, then drag for each move, then end-drag when it is
// lifted, all to the nearest drag handler that takes the drag (see IDragFilter and
// DragPassThrough). A drag is never a click. On lifting: up, click, end-drag, exit. A cancelled
// pointer ends like a lifted one, without a click. Main thread only.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Reference pixels a pointer moves from its press before a drag starts.
inline constexpr float kDragThreshold = 10;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // reference pixels, origin top-left, y down
    Vector2 pressPosition;  // where the press started
    Vector2 delta;          // movement since the last event of this pointer
    GameObject* pressed = nullptr;  // the object that got the press, if any
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

// A drag handler that takes only some drags (a scroll view that scrolls one way only): asked
// as a drag starts (`delta` is the movement since the press); a drag it refuses goes on to the
// next drag handler above.
class IDragFilter {
public:
    virtual ~IDragFilter() = default;
    virtual bool AcceptsDrag(const PointerEventData& data) const = 0;
};

}  // namespace engine
