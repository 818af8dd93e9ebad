#pragma once
// Fits its panel's anchors to the device's safe area (the part of the screen clear of cut-outs
// and system bars), at creation and whenever the area changes. Everything is in canvas units
// (engine::Screen::SafeAreaInCanvas, bottom-left origin, y up) and the panel is laid out in the
// canvas's full rectangle, so its anchors are fractions of the canvas. The base of
// SafeAreaExtension and NotchPanel. Registered as "SafeArea". Main thread only.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class RectTransform;
}

class SafeArea : public engine::Component {
public:
    // The safe area in canvas units, kept within the canvas (a simulated area reaching past an
    // edge is cut there); the whole canvas without a screen.
    static engine::Rect GetSafeArea();
    // The canvas in reference units (800 wide, as tall as the screen's aspect makes it).
    static engine::Vector2 CanvasSize();

    // The area last applied.
    const engine::Rect& LastSafeArea() const { return _lastSafeArea; }

protected:
    void Awake() override;
    void Update() override;

    // The panel's rectangle; null when the object has none.
    engine::RectTransform* Panel() const;
    // Takes the panel, or logs "Cannot apply control screen: " + the name and destroys the
    // object; false then.
    bool TakePanel();
    // Sets the panel's anchors to `area` (canvas units) as fractions of the canvas.
    void FitAnchors(const engine::Rect& area);
    // The safe-area component's own step: apply the area when it changed.
    void Refresh();

    engine::Rect _lastSafeArea{-1, -1, -1, -1};  // nothing applied yet
    engine::Handle<engine::RectTransform> _panelTransform;
};
