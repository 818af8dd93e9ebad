#pragma once
// A picture being drawn by the kit: RGBA8 pixels, rows from the top, straight alpha. Shapes are
// painted from signed distance functions with one pixel of anti-aliasing, so the same calls
// give the same bytes on every run.
#include <cstdint>
#include <functional>
#include <vector>

namespace contentkit {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;  // 0..1

    // `amount` 0 keeps the colour, 1 gives `other`.
    Rgba Mix(Rgba other, float amount) const;
    Rgba Lighter(float amount) const { return Mix({1, 1, 1, a}, amount); }
    Rgba Darker(float amount) const { return Mix({0, 0, 0, a}, amount); }
    Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Rgba FromHsv(float hueDegrees, float saturation, float value);
    static Rgba FromHex(std::uint32_t rgb);
};

struct Point {
    float x = 0, y = 0;
};

class Image {
public:
    // Transparent.
    Image(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    // Signed distance in pixels from a pixel centre to a shape's edge: negative inside.
    using Distance = std::function<float(Point)>;

    // Paints `colour` over every pixel inside the box [minX, maxX) x [minY, maxY) by the
    // shape's coverage (distance -0.5 .. 0.5 blends).
    void Fill(float minX, float minY, float maxX, float maxY, const Distance& shape, Rgba colour);
    void FillAll(Rgba colour);
    // A vertical gradient over the rows [top, bottom).
    void VerticalGradient(int top, int bottom, Rgba from, Rgba to);

    void Circle(Point centre, float radius, Rgba colour);
    void Ellipse(Point centre, float radiusX, float radiusY, Rgba colour);
    void RoundedRect(float x, float y, float width, float height, float radius, Rgba colour);
    // A thick line with round ends.
    void Capsule(Point from, Point to, float radius, Rgba colour);
    // A stroke along a circle's arc from `startDegrees` to `endDegrees` (0 = right, 90 = down,
    // as rows go down), with round ends.
    void Arc(Point centre, float radius, float startDegrees, float endDegrees, float thickness, Rgba colour);
    // A convex polygon, corners in either order.
    void Polygon(const std::vector<Point>& corners, Rgba colour);
    // Paints another picture over this one with its top-left corner at (left, top).
    void Paste(const Image& picture, int left, int top);
    // Decimal digits in a blocky font, `height` pixels tall, centred on `centre`.
    void Number(int value, Point centre, float height, Rgba colour);

    // The picture in shades of grey (by luminance), alpha kept; `lift` brightens it towards white.
    Image Greyscale(float lift) const;

private:
    void Blend(int x, int y, Rgba colour, float coverage);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace contentkit
