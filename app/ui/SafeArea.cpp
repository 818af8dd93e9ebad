/*
 * Polls the device's safe area every frame and turns it into panel anchors. GetSafeArea cuts the
 * area to the canvas, Refresh compares it with the last one applied, and FitAnchors does the
 * writing, so an unchanged area costs no layout work.
 */
#include "ui/SafeArea.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ReferenceLayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

#include <algorithm>

namespace {
const engine::ComponentRegistration<SafeArea> kSafeArea("SafeArea");
}  // namespace

engine::Vector2 SafeArea::CanvasSize() {
    const engine::Screen* screen = engine::Platform().screen;
    return screen ? screen->CanvasSize() : engine::Vector2{engine::kReferenceWidth, engine::kDefaultReferenceHeight};
}

engine::Rect SafeArea::GetSafeArea() {
    const engine::Vector2 canvas = CanvasSize();
    const engine::Screen* screen = engine::Platform().screen;
    const engine::Rect area = screen ? screen->SafeAreaInCanvas() : engine::Rect{0, 0, canvas.x, canvas.y};
    // The far edges are clamped against the near ones, so no size turns negative: on an 800 wide
    // canvas, x -20 with width 840 gives left 0, right 800 and width 800.
    const float left = std::clamp(area.x, 0.0f, canvas.x);
    const float bottom = std::clamp(area.y, 0.0f, canvas.y);
    const float right = std::clamp(area.x + area.width, left, canvas.x);
    const float top = std::clamp(area.y + area.height, bottom, canvas.y);
    return {left, bottom, right - left, top - bottom};
}

engine::RectTransform* SafeArea::Panel() const { return _panelTransform.Get(); }

bool SafeArea::TakePanel() {
    _panelTransform = GetGameObject().GetRectTransform();
    if (_panelTransform) return true;
    engine::log::Error("Cannot apply control screen: {0}", Name());
    engine::Destroy(&GetGameObject());
    return false;
}

void SafeArea::Awake() {
    // Skipped when TakePanel fails, because the object is then already marked for destruction.
    if (TakePanel()) Refresh();
}

void SafeArea::Update() { Refresh(); }

void SafeArea::Refresh() {
    const engine::Rect area = GetSafeArea();
    // A clamped area has no negative values, so it differs from the initial -1 values and the
    // first call applies it.
    if (area == _lastSafeArea) return;
    _lastSafeArea = area;
    FitAnchors(area);
}

void SafeArea::FitAnchors(const engine::Rect& area) {
    engine::RectTransform* panel = Panel();
    const engine::Vector2 canvas = CanvasSize();
    // A canvas without size would make the divisions below meaningless.
    if (!panel || canvas.x <= 0 || canvas.y <= 0) return;
    // On a canvas 1600 high, an area from 80 with height 1440 gives vertical anchors 0.05 and
    // 0.95.
    panel->SetAnchorMin({area.x / canvas.x, area.y / canvas.y});
    panel->SetAnchorMax({(area.x + area.width) / canvas.x, (area.y + area.height) / canvas.y});
}
