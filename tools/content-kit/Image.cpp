/*
 * Draws by distance: each shape hands Fill a bounding box and a signed distance function, Fill
 * samples it at the pixel centres and turns the distance into coverage, and Blend composites the
 * colour into the bytes. Gradients and pasted pictures skip the distance step and call Blend
 * directly. Painting is source-over, so the order of calls decides what ends up on top. Blend does
 * not check its coordinates, so whoever calls it must clip to the picture first.
 */
#include "Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace contentkit {
namespace {

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Projects `p` onto the line and clamps `t` to the segment, so points past an end measure to that
// end, which gives Capsule its round caps. When `a` equals `b`, `t` is 0 and the capsule becomes a
// circle.
float SegmentDistance(Point p, Point a, Point b) {
    const float abx = b.x - a.x, aby = b.y - a.y;
    const float lengthSquared = abx * abx + aby * aby;
    const float t = lengthSquared > 0 ? Clamp01(((p.x - a.x) * abx + (p.y - a.y) * aby) / lengthSquared) : 0;
    return Length(p.x - (a.x + abx * t), p.y - (a.y + aby * t));
}

// Digits of a 3 x 5 block font, one row per entry, bit 2 the left column.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};

}  // namespace

// Alpha is mixed as well, and an `amount` outside 0..1 is not clamped but runs past the two
// colours.
Rgba Rgba::Mix(Rgba other, float amount) const {
    return {r + (other.r - r) * amount, g + (other.g - g) * amount, b + (other.b - b) * amount,
            a + (other.a - a) * amount};
}

Rgba Rgba::FromHsv(float hueDegrees, float saturation, float value) {
    // The second fmod brings negative hues into range: -30 becomes 330, so `h` is 5.5 and the
    // default case applies.
    const float h = std::fmod(std::fmod(hueDegrees, 360.0f) + 360.0f, 360.0f) / 60.0f;
    // `c` is the gap between the largest and smallest channel and `m` the smallest. Hue 90,
    // saturation 0.5, value 0.8 give c 0.4, x 0.2, m 0.4, and so (0.6, 0.8, 0.4).
    const float c = value * saturation;
    const float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    const float m = value - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return {r + m, g + m, b + m, 1};
}

Rgba Rgba::FromHex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1};
}

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0) {}

void Image::Blend(int x, int y, Rgba colour, float coverage) {
    // Leaving when nothing is painted also keeps `alpha` above 0 for the division below.
    const float source = Clamp01(colour.a * coverage);
    if (source <= 0) return;
    std::uint8_t* pixel = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    const float destination = pixel[3] / 255.0f;
    const float alpha = source + destination * (1 - source);
    auto channel = [&](int i, float value) {
        // Straight alpha needs the weighted sum divided by the resulting alpha. Half-transparent
        // white over opaque black gives 0.5, stored as 128; over an empty pixel the colour stays
        // pure white and only the alpha is halved.
        const float mixed = (value * source + pixel[i] / 255.0f * destination * (1 - source)) / alpha;
        pixel[i] = static_cast<std::uint8_t>(std::lround(Clamp01(mixed) * 255));
    };
    channel(0, colour.r);
    channel(1, colour.g);
    channel(2, colour.b);
    pixel[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
}

void Image::Fill(float minX, float minY, float maxX, float maxY, const Distance& shape, Rgba colour) {
    // The box grows by a pixel on each side to hold the soft edge, then is cut to the picture; a
    // shape wholly outside leaves an empty range.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY - 1)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(maxX + 1)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(maxY + 1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float distance = shape({x + 0.5f, y + 0.5f});
            // An edge running through the pixel centre (distance 0) covers half, 0.25 outside
            // covers a quarter, and -0.5 or less covers fully.
            if (distance < 0.5f) Blend(x, y, colour, Clamp01(0.5f - distance));
        }
}

void Image::FillAll(Rgba colour) {
    // The constant -1 means full coverage, but the colour is still blended, so a translucent one
    // tints the picture instead of replacing it.
    Fill(0, 0, static_cast<float>(width_), static_cast<float>(height_), [](Point) { return -1.0f; }, colour);
}

void Image::VerticalGradient(int top, int bottom, Rgba from, Rgba to) {
    // Clipping comes before `t` is worked out, so the ramp spans the visible rows: a band starting
    // at -10 has `from` at row 0.
    top = std::max(0, top);
    bottom = std::min(height_, bottom);
    for (int y = top; y < bottom; ++y) {
        // Dividing by the row count less one makes the last row exactly `to`: five rows give 0,
        // 0.25, 0.5, 0.75, 1. A single row gets `from`.
        const float t = bottom - top > 1 ? static_cast<float>(y - top) / static_cast<float>(bottom - top - 1) : 0;
        for (int x = 0; x < width_; ++x) Blend(x, y, from.Mix(to, t), 1);
    }
}

void Image::Circle(Point centre, float radius, Rgba colour) {
    Fill(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius,
         [=](Point p) { return Length(p.x - centre.x, p.y - centre.y) - radius; }, colour);
}

void Image::Ellipse(Point centre, float radiusX, float radiusY, Rgba colour) {
    Fill(centre.x - radiusX, centre.y - radiusY, centre.x + radiusX, centre.y + radiusY,
         [=](Point p) {
             const float x = p.x - centre.x, y = p.y - centre.y;
             // `k0` is 1 on the edge, and `k0 / k1` scales the excess to approximate pixels. With
             // radiusX 10 and a point 12 to the right, k0 is 1.2 and k1 0.12, giving 2. Both radii
             // must be non-zero.
             const float k0 = Length(x / radiusX, y / radiusY);
             const float k1 = Length(x / (radiusX * radiusX), y / (radiusY * radiusY));
             // At the exact centre `k1` is 0 and the quotient undefined, so the depth there is the
             // smaller radius.
             return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(radiusX, radiusY);
         },
         colour);
}

void Image::RoundedRect(float x, float y, float width, float height, float radius, Rgba colour) {
    const float cx = x + width / 2, cy = y + height / 2;
    // Half the size of an inner box that is grown back by `radius`, which rounds the corners;
    // `radius` should not exceed half the shorter side.
    const float hx = width / 2 - radius, hy = height / 2 - radius;
    Fill(x, y, x + width, y + height,
         [=](Point p) {
             const float qx = std::fabs(p.x - cx) - hx, qy = std::fabs(p.y - cy) - hy;
             // The first term counts outside the inner box, the second inside it. For a 20 x 10
             // box with radius 2, the centre has qx -8 and qy -3, giving -3 - 2 = -5.
             return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
         },
         colour);
}

void Image::Capsule(Point from, Point to, float radius, Rgba colour) {
    Fill(std::min(from.x, to.x) - radius, std::min(from.y, to.y) - radius, std::max(from.x, to.x) + radius,
         std::max(from.y, to.y) + radius, [=](Point p) { return SegmentDistance(p, from, to) - radius; }, colour);
}

// `endDegrees` must not be below `startDegrees`. An arc across 0 is written as 350 to 370, for
// example.
void Image::Arc(Point centre, float radius, float startDegrees, float endDegrees, float thickness, Rgba colour) {
    const float toRadians = std::numbers::pi_v<float> / 180;
    const Point start{centre.x + radius * std::cos(startDegrees * toRadians), centre.y + radius * std::sin(startDegrees * toRadians)};
    const Point end{centre.x + radius * std::cos(endDegrees * toRadians), centre.y + radius * std::sin(endDegrees * toRadians)};
    const float half = thickness / 2;
    const float reach = radius + half;
    Fill(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach,
         [=](Point p) {
             // atan2 gives -180..180, so the angle is turned into the full circle that begins at
             // `startDegrees`: with a start of 350, 5 becomes 365 and lies within an end of 370.
             float angle = std::atan2(p.y - centre.y, p.x - centre.x) / toRadians;
             while (angle < startDegrees) angle += 360;
             while (angle >= startDegrees + 360) angle -= 360;
             if (angle <= endDegrees) return std::fabs(Length(p.x - centre.x, p.y - centre.y) - radius) - half;
             // Outside the sweep the nearer end point counts, which makes the round ends.
             return std::min(Length(p.x - start.x, p.y - start.y), Length(p.x - end.x, p.y - end.y)) - half;
         },
         colour);
}

void Image::Polygon(const std::vector<Point>& corners, Rgba colour) {
    // Also guards the read of the first corner below.
    if (corners.size() < 3) return;
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    float area = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point a = corners[i], b = corners[(i + 1) % corners.size()];
        minX = std::min(minX, a.x), maxX = std::max(maxX, a.x), minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
        // Sums to twice the signed area; its sign tells the corner order, and `orientation` uses
        // it to make distances positive outside for either order.
        area += a.x * b.y - b.x * a.y;
    }
    const float orientation = area >= 0 ? 1.0f : -1.0f;
    Fill(minX, minY, maxX, maxY,
         [&corners, orientation](Point p) {
             // Starts below any real distance, then takes the largest over the edges: a point is
             // inside only if it is inside every edge, which holds for convex shapes alone.
             float distance = -1e9f;
             for (std::size_t i = 0; i < corners.size(); ++i) {
                 const Point a = corners[i], b = corners[(i + 1) % corners.size()];
                 const float ex = b.x - a.x, ey = b.y - a.y;
                 const float length = Length(ex, ey);
                 // A repeated corner makes an edge without direction, and dividing by its length
                 // would fail.
                 if (length <= 0) continue;
                 // Outward normal distance of the edge's line.
                 distance = std::max(distance, orientation * ((p.x - a.x) * ey - (p.y - a.y) * ex) / length);
             }
             return distance;
         },
         colour);
}

void Image::Paste(const Image& picture, int left, int top) {
    for (int y = 0; y < picture.height_; ++y)
        for (int x = 0; x < picture.width_; ++x) {
            // `left` and `top` may be negative or reach past the edge; the parts outside are
            // dropped.
            if (left + x < 0 || left + x >= width_ || top + y < 0 || top + y >= height_) continue;
            const std::uint8_t* pixel = &picture.pixels_[(static_cast<std::size_t>(y) * picture.width_ + x) * 4];
            Blend(left + x, top + y, {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f}, 1);
        }
}

void Image::Number(int value, Point centre, float height, Rgba colour) {
    // Negative values are drawn as 0, since the font has no minus sign.
    const std::string digits = std::to_string(std::max(0, value));
    const float block = height / 5;
    const float digitWidth = block * 3;
    const float gap = block;
    // There is one gap fewer than digits: "42" at height 50 has blocks of 10 and takes 2 * 30 + 10
    // = 70.
    const float total = digits.size() * digitWidth + (digits.size() - 1) * gap;
    float left = centre.x - total / 2;
    const float top = centre.y - height / 2;
    for (char digit : digits) {
        const auto& rows = kDigits[static_cast<std::size_t>(digit - '0')];
        // `4 >> column` tests bits 2, 1, 0 from left to right, so a row of 5 sets the outer two
        // blocks. Each block is a pixel larger than its cell, so that neighbours overlap without a
        // seam.
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                if (rows[static_cast<std::size_t>(row)] & (4 >> column))
                    RoundedRect(left + column * block - 0.5f, top + row * block - 0.5f, block + 1, block + 1, block * 0.25f,
                                colour);
        left += digitWidth + gap;
    }
}

Image Image::Greyscale(float lift) const {
    Image grey(width_, height_);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        const float luminance = (0.299f * pixels_[i] + 0.587f * pixels_[i + 1] + 0.114f * pixels_[i + 2]) / 255.0f;
        // `lift` closes that share of the distance to white: luminance 0.5 with lift 0.5 gives
        // 0.75, stored as 191.
        const auto level = static_cast<std::uint8_t>(std::lround(Clamp01(luminance + (1 - luminance) * lift) * 255));
        grey.pixels_[i] = grey.pixels_[i + 1] = grey.pixels_[i + 2] = level;
        grey.pixels_[i + 3] = pixels_[i + 3];
    }
    return grey;
}

}  // namespace contentkit
