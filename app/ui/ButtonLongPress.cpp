#include "ui/ButtonLongPress.h"

#include "engine/reflect/TypeRegistry.h"

void ButtonLongPress::OnPointerDown(const engine::PointerEventData&) { Invoke("OnPress", 0); }
void ButtonLongPress::OnPointerUp(const engine::PointerEventData&) { Invoke("OnPointerExit", 0); }
void ButtonLongPress::OnPointerExit(const engine::PointerEventData&) { Invoke("OnPointerExit", 0); }
void ButtonLongPress::OnPointerClick(const engine::PointerEventData&) { Invoke("OnPointerClick", 0); }

void ButtonLongPress::OnLongPress(float) { onLongPress.Invoke(); }
void ButtonLongPress::OnPress() { onPress.Invoke(); }
void ButtonLongPress::OnPointerExit() { onPointerExit.Invoke(); }
void ButtonLongPress::OnPointerClick() { onPointerClick.Invoke(); }

namespace {

const engine::ComponentRegistration<ButtonLongPress> kButtonLongPress("ButtonLongPress", [](auto& type) {
    type.Field("holdTime", &ButtonLongPress::holdTime)
        .Field("onLongPress", &ButtonLongPress::onLongPress)
        .Field("onPress", &ButtonLongPress::onPress)
        .Field("onPointerExit", &ButtonLongPress::onPointerExit)
        .Field("onPointerClick", &ButtonLongPress::onPointerClick)
        .Operation("OnLongPress", &ButtonLongPress::OnLongPress)
        .Operation("OnPress", &ButtonLongPress::OnPress)
        .Operation("OnPointerExit", static_cast<void (ButtonLongPress::*)()>(&ButtonLongPress::OnPointerExit))
        .Operation("OnPointerClick", static_cast<void (ButtonLongPress::*)()>(&ButtonLongPress::OnPointerClick));
});

}  // namespace
