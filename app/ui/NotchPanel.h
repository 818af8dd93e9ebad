#pragma once
// A strip that fills the area above the safe area (a notch or a status bar at the top): its
// height becomes the canvas height minus the safe area's top edge, never below 0, placed from
// the top. The panel is anchored to the top of the canvas (anchor y 1, pivot y 0.5), its
// width and x left as the template has them. Canvas units. Registered as "NotchPanel".
// Main thread only.
#include "ui/SafeArea.h"

class NotchPanel : public SafeArea {
public:
    // The height above the safe area, canvas units.
    static float HeightAbove(const engine::Rect& safeArea);

protected:
    void Awake() override;
    void Update() override;

private:
    void FitStrip();
};
