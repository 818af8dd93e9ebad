#pragma once
// A control that raises onClick when it is clicked (pressed and released on it without a
// drag) while interactable. Registered as "Button" (fields "onClick", an event, and
// "interactable"); main thread only.
#include "engine/scene/Component.h"
#include "engine/templates/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Button : public Component, public IPointerClickHandler {
public:
    Event<> onClick;
    bool interactable = true;

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
