/*
 * Passes pointer notifications on in two steps: a handler queues an operation by name, and that
 * operation later raises the event of the same kind. Pointer up and pointer exit queue the same
 * operation, so one press can raise onPointerExit twice and its listeners must bear a repeat.
 */
#include "ui/ButtonLongPress.h"

#include "engine/reflect/TypeRegistry.h"

namespace {
// The names passed to Invoke below must match these operation names. The casts pick the overloads
// without arguments.
const engine::ComponentRegistration<ButtonLongPress> kButtonLongPress("ButtonLongPress", [](auto& type) {
    type.Operation("OnPress", &ButtonLongPress::OnPress)
        .Operation("OnPointerExit", static_cast<void (ButtonLongPress::*)()>(&ButtonLongPress::OnPointerExit))
        .Operation("OnPointerClick", static_cast<void (ButtonLongPress::*)()>(&ButtonLongPress::OnPointerClick))
        .Operation("OnLongPress", &ButtonLongPress::OnLongPress)
        .Field("holdTime", &ButtonLongPress::holdTime)
        .Field("onLongPress", &ButtonLongPress::onLongPress)
        .Field("onPress", &ButtonLongPress::onPress)
        .Field("onPointerExit", &ButtonLongPress::onPointerExit)
        .Field("onPointerClick", &ButtonLongPress::onPointerClick);
});
}  // namespace

void ButtonLongPress::OnPointerDown(const engine::PointerEventData&) { Invoke("OnPress", 0); }

void ButtonLongPress::OnPointerUp(const engine::PointerEventData&) { Invoke("OnPointerExit", 0); }

void ButtonLongPress::OnPointerExit(const engine::PointerEventData&) { Invoke("OnPointerExit", 0); }

void ButtonLongPress::OnPointerClick(const engine::PointerEventData&) { Invoke("OnPointerClick", 0); }
