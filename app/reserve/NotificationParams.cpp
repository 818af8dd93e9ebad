#include "reserve/NotificationParams.h"

#include <algorithm>
#include <cmath>

namespace VxLocalNotification {
namespace {

std::uint32_t Channel8(float value) {
    // NaN counts as 0 rather than reaching the integer conversion.
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    return static_cast<std::uint32_t>(std::lround(clamped * 255.0f));
}

}  // namespace

std::uint32_t PackColor(const engine::Color& color) {
    return Channel8(color.r) << 16 | Channel8(color.g) << 8 | Channel8(color.b);
}

}  // namespace VxLocalNotification
