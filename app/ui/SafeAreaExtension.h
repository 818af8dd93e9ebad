#pragma once
// Keeps the main layout within a height-to-width ratio of at most 1.76, centred vertically in
// the safe area: on a screen taller than that the panel keeps the ratio, on shorter ones it
// fills the safe area's height. Its width is always the safe area's, so an inset at one side
// never pushes the panel past the other edge, and no size is ever negative. With `_useControl`
// off it is a plain SafeArea. Canvas units throughout. Registered as "SafeAreaExtension"
// (field "_useControl"). Main thread only.
#include "ui/SafeArea.h"

class SafeAreaExtension : public SafeArea {
public:
    static constexpr float _resolutionWidth = 800;
    static constexpr float _resolutionHeight = 1280;
    static constexpr float _resolutionRate = _resolutionHeight / _resolutionWidth;  // 1.6
    static constexpr float _maxDesireRate = 1.76f;

    // The part of `safeArea` the panel takes.
    static engine::Rect DesiredArea(const engine::Rect& safeArea);

    const engine::Rect& DesireArea() const { return _desireArea; }

    bool _useControl = true;

protected:
    void Awake() override;
    void Update() override;

private:
    void RefreshDesired();

    engine::Rect _desireArea{-1, -1, -1, -1};  // nothing applied yet
};
