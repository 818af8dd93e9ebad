#pragma once
// Small value types for positions, angles, sizes and colours. Angles are in degrees at the
// interface. Rotations compose like the scene's transforms: Euler (x, y, z) turns about z
// first, then x, then y.
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    friend bool operator==(Vector2, Vector2) = default;
    Vector2& operator+=(Vector2 b) { return *this = *this + b; }
    Vector2& operator-=(Vector2 b) { return *this = *this - b; }
    // Component-wise product.
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend bool operator==(Vector3, Vector3) = default;
    Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    friend bool operator==(Vector4, Vector4) = default;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(Color, Color) = default;
};

// An axis-aligned rectangle: (x, y) is its minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    friend bool operator==(Rect, Rect) = default;
};

// A unit quaternion.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static Quaternion Identity() { return {}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // The rotation that turns about z, then x, then y (degrees).
    static Quaternion Euler(Vector3 degrees);
    // Euler angles of this rotation, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }

    friend Quaternion operator*(Quaternion a, Quaternion b);
    friend Vector3 operator*(Quaternion q, Vector3 v);
    friend bool operator==(Quaternion, Quaternion) = default;
};

}  // namespace engine
