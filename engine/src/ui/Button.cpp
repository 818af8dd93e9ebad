/*
 * Tints a graphic by button state and invokes onClick for clicks that arrive while interactable is
 * set. Down, up and exit record the press in pressed_, then call ShowState, which turns pressed_
 * and interactable into one of three colours and writes it to the graphic that Target finds.
 * LateUpdate repeats this, so a tint set elsewhere is overwritten.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// The three colours live inside the nested colors member, which a pointer to a Button member can't
// name, so they need setters.
const ComponentRegistration<Button> kButton("Button", [](TypeBuilder<Button>& type) {
    type.Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .FieldSetter("normalColor", [](Button& button, const FieldValue& value, std::string& error) {
            return FieldConverter<Color>::From(value, button.colors.normalColor, error);
        })
        .FieldSetter("pressedColor", [](Button& button, const FieldValue& value, std::string& error) {
            return FieldConverter<Color>::From(value, button.colors.pressedColor, error);
        })
        .FieldSetter("disabledColor", [](Button& button, const FieldValue& value, std::string& error) {
            return FieldConverter<Color>::From(value, button.colors.disabledColor, error);
        });
});

}  // namespace

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
    pressed_ = true;
    ShowState();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ShowState();
}

void Button::OnPointerExit(const PointerEventData&) {
    pressed_ = false;
    ShowState();
}

void Button::OnEnable() { ShowState(); }

void Button::OnDisable() {
    // Without this reset, a button disabled in mid-press would come back showing its pressed
    // colour.
    pressed_ = false;
    if (Graphic* target = Target()) target->tint = Color{1, 1, 1, 1};
}

// `interactable` is a plain field: its changes show at the end of the frame.
void Button::LateUpdate() { ShowState(); }

Graphic* Button::Target() const {
    if (Graphic* target = targetGraphic.Get()) return target;
    return GetGameObject().GetComponent<Graphic>();
}

void Button::ShowState() {
    Graphic* target = Target();
    if (!target) return;
    // Disabled wins over pressed.
    target->tint = !interactable ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
}

}  // namespace engine
