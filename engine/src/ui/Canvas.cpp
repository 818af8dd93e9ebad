/*
 * Stretches a root canvas over the current reference layout and keeps each enabled canvas listed
 * with the engine's UiSystem. OnEnable sets the rectangle before adding the canvas; a nested
 * canvas is added too, but LayOut leaves its rectangle alone.
 */
#include "engine/ui/Canvas.h"

#include "UiSystem.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ReferenceLayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace engine {
namespace {

std::uint64_t nextCreationOrder = 1;

const ComponentRegistration<Canvas> kCanvas("Canvas", [](TypeBuilder<Canvas>& type) {
    type.Field("sortingOrder", &Canvas::sortingOrder).Field("overrideSorting", &Canvas::overrideSorting);
});

}  // namespace

// The counter is shared by all canvases and only grows, so a later canvas gets a higher number.
Canvas::Canvas() : creationOrder_(nextCreationOrder++) {}

bool Canvas::IsRootCanvas() const {
    for (const GameObject* object = GetGameObject().Parent(); object; object = object->Parent())
        if (object->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Awake() {
    if (!GetGameObject().GetRectTransform())
        log::Error("The canvas on \"{0}\" needs a UI object; create the object with TransformKind::Rect", Name());
}

void Canvas::OnEnable() {
    LayOut();
    detail::UiSystem::ForCurrentEngine()->Add(*this);
}

void Canvas::OnDisable() {
    // Existing may return null, in which case there is no list to leave.
    if (detail::UiSystem* system = detail::UiSystem::Existing()) system->Remove(*this);
}

void Canvas::LayOut() {
    RectTransform* rect = GetGameObject().GetRectTransform();
    if (!rect || !IsRootCanvas()) return;
    // The rectangle from the parent's minimum corner (the origin for a root) over the reference
    // layout, whatever the pivot.
    const Vector2 size = CurrentReferenceLayout();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetSizeDelta(size);
    // With both anchors at the corner, the pivot must sit at size times pivot: for 800 by 600 and
    // a pivot of (0.5, 0.5), that is (400, 300).
    rect->SetAnchoredPosition(Vector2::Scale(size, rect->Pivot()));
    rect->SetLocalRotation(Quaternion::Identity());
    rect->SetLocalScale({1, 1, 1});
}

}  // namespace engine
