#pragma once
// Turns the pointer's press, release and click on a control into events that the template
// wires (the parental gate's colour buttons): down raises onPress, up and leaving raise
// onPointerExit, a click raises onPointerClick — each through a delayed call (delay 0) in the
// frame's delayed-call step, not inside the pointer notification. It measures no time: a
// listener that needs a hold counts from onPress to onPointerExit. `holdTime` is for such
// listeners to read. Registered as "ButtonLongPress". Main thread only.
#include "engine/scene/Component.h"
#include "engine/templates/Event.h"
#include "engine/ui/PointerEvents.h"

class ButtonLongPress : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerClickHandler {
public:
    float holdTime = 3;
    engine::Event<float> onLongPress;
    engine::Event<> onPress;
    engine::Event<> onPointerExit;
    engine::Event<> onPointerClick;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;

    void OnPress() { onPress.Invoke(); }
    void OnPointerExit() { onPointerExit.Invoke(); }
    void OnPointerClick() { onPointerClick.Invoke(); }
    void OnLongPress(float value) { onLongPress.Invoke(value); }
};
