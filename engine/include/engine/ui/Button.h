#pragma once
// A control that raises onClick when it is clicked (pressed and released on it without a
// drag) while interactable. It shows its state on `targetGraphic` (none: the first Graphic on
// its own object) by tinting it: `colors.normalColor` at rest, `pressedColor` while a pointer
// holds it, `disabledColor` while not interactable (the tint multiplies the graphic's own
// colour; see Graphic::tint). Registered as "Button" (fields "onClick", an event,
// "interactable", "targetGraphic", "normalColor", "pressedColor", "disabledColor"); main
// thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/templates/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    // Darker, so a small finger sees the press under it.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    // Faded: still readable, plainly not for pressing.
    Color disabledColor{0.85f, 0.85f, 0.85f, 0.5f};
};

class Button : public Component,
               public IPointerClickHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerExitHandler {
public:
    Event<> onClick;
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    ColorBlock colors;

    // Held by a pointer now.
    bool IsPressed() const { return pressed_; }

    void OnPointerClick(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Tints the target graphic for the current state.
    void ShowState();
    Graphic* Target() const;

    bool pressed_ = false;
};

}  // namespace engine
