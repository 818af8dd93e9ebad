#pragma once
// Turns the pointer's press, release and click on a control into events, for controls that
// must be held (the call-end button, the parental gate's button, the settings button). Each
// event is raised through a delayed call of 0 seconds, never inside the pointer notification;
// the component measures no time itself: a listener that needs a hold counts the time between
// onPress and onPointerExit. Registered as "ButtonLongPress" (fields "holdTime", "onLongPress",
// "onPress", "onPointerExit", "onPointerClick"). Main thread only.
#include "engine/scene/Component.h"
#include "engine/templates/Event.h"
#include "engine/ui/PointerEvents.h"

class ButtonLongPress : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerClickHandler {
public:
    float holdTime = 3;  // seconds; for the listeners, not consulted here
    engine::Event<> onLongPress;
    engine::Event<> onPress;
    engine::Event<> onPointerExit;
    engine::Event<> onPointerClick;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;

    void OnLongPress(float value);
    void OnPress();
    void OnPointerExit();
    void OnPointerClick();
};
