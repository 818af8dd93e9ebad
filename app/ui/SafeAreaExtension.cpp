/*
 * Chooses by _useControl between the base class's plain fit and a fit to an area limited in
 * height. The limited path remembers its last area in _desireArea and leaves _lastSafeArea alone.
 */
#include "ui/SafeAreaExtension.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace {
const engine::ComponentRegistration<SafeAreaExtension, SafeArea> kSafeAreaExtension(
    "SafeAreaExtension", [](auto& type) { type.Field("_useControl", &SafeAreaExtension::_useControl); });
}  // namespace

engine::Rect SafeAreaExtension::DesiredArea(const engine::Rect& safeArea) {
    const float width = std::max(safeArea.width, 0.0f);
    const float height = std::max(safeArea.height, 0.0f);
    // Leaving here with an empty area keeps the ratio below from dividing by zero.
    if (width <= 0 || height <= 0) return {safeArea.x, safeArea.y, width, height};
    // An 800 by 1600 area has ratio 2, cut to 1.76: the height becomes 1408, and half of the 192
    // left over raises y by 96.
    const float desiredRate = std::min(height / width, std::max(_resolutionRate, _maxDesireRate));
    const float desiredHeight = std::min(desiredRate * width, height);
    const float removeHeight = height - desiredHeight;
    return {safeArea.x, safeArea.y + removeHeight / 2, width, desiredHeight};
}

void SafeAreaExtension::Awake() {
    if (!_useControl) {
        SafeArea::Awake();
        return;
    }
    if (TakePanel()) RefreshDesired();
}

void SafeAreaExtension::Update() {
    if (_useControl) RefreshDesired();
    else Refresh();
}

void SafeAreaExtension::RefreshDesired() {
    const engine::Rect desired = DesiredArea(GetSafeArea());
    if (desired == _desireArea) return;
    _desireArea = desired;
    FitAnchors(desired);
}
