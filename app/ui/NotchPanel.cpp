/*
 * Fits the strip in Awake and checks again on each Update, writing to the panel only when the safe
 * area differs from the last one seen.
 */
#include "ui/NotchPanel.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
const engine::ComponentRegistration<NotchPanel, SafeArea> kNotchPanel("NotchPanel");
}  // namespace

float NotchPanel::HeightAbove(const engine::Rect& safeArea) {
    // With a canvas height of 2000 and a safe area at y 100 with height 1800, 100 is left above,
    // and the strip is then centred at -50.
    return std::max(CanvasSize().y - safeArea.height - std::abs(safeArea.y), 0.0f);
}

void NotchPanel::Awake() {
    if (TakePanel()) FitStrip();
}

void NotchPanel::Update() { FitStrip(); }

void NotchPanel::FitStrip() {
    const engine::Rect area = GetSafeArea();
    if (area == _lastSafeArea) return;
    _lastSafeArea = area;
    engine::RectTransform* panel = Panel();
    if (!panel) return;
    const float above = HeightAbove(area);
    panel->SetAnchoredPosition({panel->AnchoredPosition().x, -above * 0.5f});
    panel->SetSizeDelta({panel->SizeDelta().x, above});
}
