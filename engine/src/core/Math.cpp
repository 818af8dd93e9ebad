#include "engine/core/Math.h"

#include <algorithm>
#include <numbers>

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

Quaternion Normalized(Quaternion q) {
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length == 0) return {};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

float NormalizedAngle(float degrees) {
    float angle = std::fmod(degrees, 360.0f);
    if (angle < 0) angle += 360.0f;
    // fmod of a value just below 0 can round up to exactly 360.
    return angle >= 360.0f ? 0.0f : angle;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    float length = axis.Length();
    if (length == 0) return {};
    float half = degrees * kDegToRad / 2;
    float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    return Normalized(AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
                      AngleAxis(degrees.z, {0, 0, 1}));
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz; m12 = -sin(x).
    float m12 = 2 * (y * z - w * x);
    float m02 = 2 * (x * z + w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    float m00 = 1 - 2 * (y * y + z * z);
    float m20 = 2 * (x * z - w * y);

    float sinX = std::clamp(-m12, -1.0f, 1.0f);
    Vector3 angles;
    angles.x = std::asin(sinX);
    if (std::abs(sinX) < 0.99999f) {
        angles.y = std::atan2(m02, m22);
        angles.z = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis; put it all in y.
        angles.y = std::atan2(-m20, m00);
        angles.z = 0;
    }
    return {NormalizedAngle(angles.x * kRadToDeg), NormalizedAngle(angles.y * kRadToDeg),
            NormalizedAngle(angles.z * kRadToDeg)};
}

Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w(u x v) + 2u x (u x v), u = (x, y, z).
    Vector3 u{q.x, q.y, q.z};
    auto cross = [](Vector3 a, Vector3 b) {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vector3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

}  // namespace engine
