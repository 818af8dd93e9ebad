/*
 * Fits a turned picture to its parent by anchors, which are fractions of the parent's size. The
 * rotation is set first and read back, since the angle chooses the layout, and the zero offsets at
 * the end make the rectangle match its anchors exactly.
 */
#include "ui/ImageLayout.h"

#include "engine/core/Log.h"
#include "engine/scene/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Whether angle `z` is one of `targets`, in degrees, allowing for the rounding of the rotation.
bool IsNearAngle(float z, std::initializer_list<float> targets) {
    for (const float target : targets) {
        // The distance is taken the short way round the circle: 359.9999 against 0 gives 0.0001
        // and matches, and 270 against -90 gives 0.
        const float difference = std::fmod(std::fabs(z - target), 360.0f);
        if (std::min(difference, 360.0f - difference) < 1e-3f) return true;
    }
    return false;
}

void SetAnchoredPosition3D(engine::RectTransform& rect, engine::Vector3 position) {
    rect.SetAnchoredPosition({position.x, position.y});
    // Read back after the anchored position is set, so that writing z keeps the resulting x and y.
    const engine::Vector3 local = rect.LocalPosition();
    rect.SetLocalPosition({local.x, local.y, position.z});
}

}  // namespace

namespace ImageLayout {

void StretchImageFullScreen(engine::RectTransform& rawImage, const engine::RectTransform& parent, int rotAngle) {
    const engine::Vector3 euler = rawImage.EulerAngles();
    rawImage.SetRotation(engine::Quaternion::Euler({euler.x, euler.y, static_cast<float>(rotAngle)}));
    const float z = rawImage.EulerAngles().z;

    if (IsNearAngle(z, {0, 180})) {
        SetAnchoredPosition3D(rawImage, {0, 0, 0});
        rawImage.SetAnchorMin({0, 0});
        rawImage.SetAnchorMax({1, 1});
        rawImage.SetPivot({0.5f, 0.5f});
    } else if (IsNearAngle(z, {-90, 90, 270})) {
        const engine::Vector2 size = parent.GetRect().Size();
        // Both sides are divisors below, so neither may be zero.
        if (size.x <= 0 || size.y <= 0) {
            engine::log::Warning("StretchImageFullScreen: the parent has no size yet; the surface is only rotated");
            return;
        }
        // For a 1920 by 1080 parent, d is 1.778 and f is 0.28125. The anchors span 0.5625 of the
        // width, 1080, and 1.778 of the height, 1920, which covers the parent once turned.
        const float d = size.x / size.y;
        const float f = (1 / d) * 0.5f;
        rawImage.SetAnchorMin({0.5f - f, 0.5f - d * 0.5f});
        rawImage.SetAnchorMax({0.5f + f, 0.5f + d * 0.5f});
        SetAnchoredPosition3D(rawImage, {0, 0, 0});
        rawImage.SetPivot({0.5f, 0.5f});
    } else {
        return;
    }
    rawImage.SetOffsetMin({0, 0});
    rawImage.SetOffsetMax({0, 0});
}

}  // namespace ImageLayout
