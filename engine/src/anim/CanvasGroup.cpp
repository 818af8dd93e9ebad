/*
 * Registers the group's alpha as a field that is written through SetAlpha, so loaded values are
 * limited to 0 to 1 just like animated ones.
 */
#include "engine/anim/CanvasGroup.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace engine {
namespace {

const ComponentRegistration<CanvasGroup> kCanvasGroup("CanvasGroup", [](TypeBuilder<CanvasGroup>& type) {
    type.FieldSetter("alpha", [](CanvasGroup& group, const FieldValue& value, std::string& error) {
        float alpha = 1;
        // A failed conversion leaves the group's alpha unchanged.
        if (!FieldConverter<float>::From(value, alpha, error)) return false;
        group.SetAlpha(alpha);
        return true;
    });
});

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

}  // namespace engine
