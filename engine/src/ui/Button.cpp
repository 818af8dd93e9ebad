/*
 * Invokes onClick when a pointer click arrives while interactable is true; other clicks do
 * nothing. Templates can set both fields.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const ComponentRegistration<Button> kButton("Button", [](TypeBuilder<Button>& type) {
    type.Field("onClick", &Button::onClick).Field("interactable", &Button::interactable);
});

}  // namespace

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable) onClick.Invoke();
}

}  // namespace engine
