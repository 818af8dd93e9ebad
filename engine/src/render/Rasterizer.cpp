#include "render/Rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// x / 255, rounded, for x up to 255 * 255.
inline std::uint32_t Div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// `src` premultiplied over the opaque `dst`.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t inverse = 255 - (src >> 24);
    // Red and blue side by side in one word, green alone; each product stays within its lane.
    std::uint32_t rb = (dst & 0x00FF00FFu) * inverse + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t g = ((dst >> 8) & 0xFFu) * inverse + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return 0xFF000000u | ((src & 0x00FF00FFu) + rb) | ((src & 0x0000FF00u) + (g << 8));
}

// A premultiplied pixel scaled by `factor` / 255 in every channel.
inline std::uint32_t Scale(std::uint32_t pixel, std::uint32_t factor) {
    std::uint32_t rb = (pixel & 0x00FF00FFu) * factor + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = ((pixel >> 8) & 0x00FF00FFu) * factor + 0x00800080u;
    ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

// A premultiplied texel tinted by a colour whose channels are already multiplied by its alpha.
inline std::uint32_t Tint(std::uint32_t texel, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return (Div255((texel >> 24) * a) << 24) | (Div255(((texel >> 16) & 0xFFu) * r) << 16) |
           (Div255(((texel >> 8) & 0xFFu) * g) << 8) | Div255((texel & 0xFFu) * b);
}

// The first pixel whose centre is at or right of (below) `edge`: ceil(edge - 0.5), without a
// library call (the row set-up of small triangles is hot). Edges far outside any canvas are
// clamped first.
inline int FirstPixel(float edge) {
    const float e = std::clamp(edge - 0.5f, -1e8f, 1e8f);
    const int truncated = static_cast<int>(e);
    return truncated + (static_cast<float>(truncated) < e ? 1 : 0);
}

void FillSpan(std::uint32_t* row, int x0, int x1, std::uint32_t premultiplied) {
    if (x1 <= x0) return;
    if ((premultiplied >> 24) == 255) {
        std::fill(row + x0, row + x1, premultiplied);
        return;
    }
    int x = x0;
#ifdef __SSE2__
    // Four pixels at a time with the same arithmetic as Over, in 16-bit lanes.
    const std::uint16_t inverse = static_cast<std::uint16_t>(255 - (premultiplied >> 24));
    const __m128i zero = _mm_setzero_si128(), factor = _mm_set1_epi16(static_cast<short>(inverse));
    const __m128i half = _mm_set1_epi16(128), source = _mm_set1_epi32(static_cast<int>(premultiplied | 0xFF000000u));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 4 <= x1; x += 4) {
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const auto scale = [&](__m128i lanes) {
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(lanes, factor), half);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        const __m128i scaled = _mm_packus_epi16(scale(_mm_unpacklo_epi8(dst, zero)), scale(_mm_unpackhi_epi8(dst, zero)));
        // The source's alpha byte is set to 255 above and the scaled alpha dropped: the canvas stays opaque.
        const __m128i sum = _mm_add_epi8(_mm_andnot_si128(alpha, scaled), _mm_andnot_si128(alpha, source));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_or_si128(sum, alpha));
    }
#endif
    for (; x < x1; ++x) row[x] = Over(premultiplied, row[x]);
}

struct Gradient {
    float dx = 0, dy = 0;
};

// How an attribute with values `a0`, `a1`, `a2` at the three vertices changes across the plane.
Gradient PlaneGradient(const std::array<const RasterVertex*, 3>& v, float a0, float a1, float a2, float det) {
    const float x1 = v[1]->position.x - v[0]->position.x, y1 = v[1]->position.y - v[0]->position.y;
    const float x2 = v[2]->position.x - v[0]->position.x, y2 = v[2]->position.y - v[0]->position.y;
    return {((a1 - a0) * y2 - (a2 - a0) * y1) / det, ((a2 - a0) * x1 - (a1 - a0) * x2) / det};
}

// An edge from its upper end `a` to `b`: where it crosses a row's centre. Always worked out from
// the upper end, so two triangles sharing an edge find the same x.
struct Edge {
    float x = 0, y = 0, slope = 0;
    Edge() = default;
    Edge(const RasterVertex& a, const RasterVertex& b)
        : x(a.position.x), y(a.position.y),
          slope(b.position.y > a.position.y ? (b.position.x - a.position.x) / (b.position.y - a.position.y) : 0) {}
    float At(float row) const { return x + (row - y) * slope; }
};

bool Above(const RasterVertex* a, const RasterVertex* b) {
    return a->position.y < b->position.y || (a->position.y == b->position.y && a->position.x < b->position.x);
}

// Premultiplied pixels `a` and `b` mixed, `f` / 256 of `b`.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t keep = 256 - f;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// Four premultiplied texels, the upper pair at `upper`, the lower pair at `lower`, weighted
// bilinearly by `fx`, `fy` (/ 256 towards the second texel of a pair and the lower pair).
inline std::uint32_t Blend4(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t fx, std::uint32_t fy) {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower)), zero);
    // Both columns down: 16-bit lanes hold at most 255 * 256.
    const __m128i down = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                                                      _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy)))),
                                        8);
    // Then across: the right column moved under the left one.
    const __m128i across = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(down, _mm_set1_epi16(static_cast<short>(256 - fx))),
                      _mm_mullo_epi16(_mm_srli_si128(down, 8), _mm_set1_epi16(static_cast<short>(fx)))),
        8);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(across, zero)));
#else
    return Mix(Mix(upper[0], upper[1], fx), Mix(lower[0], lower[1], fx), fy);
#endif
}

// The texture at (u, w) (16.16 texel coordinates, a texel's centre at + 0.5) from its four
// nearest texels, weighted by distance; the edges repeat their outer texels.
inline std::uint32_t Bilinear(const TextureImage& texture, std::int64_t u, std::int64_t w) {
    const std::int64_t su = u - (1 << 15), sw = w - (1 << 15);
    const std::int64_t x = su >> 16, y = sw >> 16;
    const auto fx = static_cast<std::uint32_t>((su >> 8) & 0xFF), fy = static_cast<std::uint32_t>((sw >> 8) & 0xFF);
    const std::int64_t maxX = texture.width - 1, maxY = texture.height - 1;
    const auto x0 = static_cast<std::size_t>(std::clamp<std::int64_t>(x, 0, maxX));
    const auto x1 = static_cast<std::size_t>(std::clamp<std::int64_t>(x + 1, 0, maxX));
    const std::size_t stride = static_cast<std::size_t>(texture.width);
    const std::uint32_t* upper = texture.pixels + static_cast<std::size_t>(std::clamp<std::int64_t>(y, 0, maxY)) * stride;
    const std::uint32_t* lower = texture.pixels + static_cast<std::size_t>(std::clamp<std::int64_t>(y + 1, 0, maxY)) * stride;
    return Mix(Mix(upper[x0], upper[x1], fx), Mix(lower[x0], lower[x1], fx), fy);
}

// Applies `apply(texel, pixel)` to the pixels [x0, x1) of `row` with texel coordinates (u, w) in
// 16.16 fixed point at x0, stepping (du, dw) per pixel, each clamped into the texture; `filtered`:
// bilinear between the nearest texels, else the nearest one. Unfiltered, the coordinates are
// linear, so when both ends of the span are inside the texture every pixel is, and the clamping
// is left out; a row of constant w reads one texture row.
template <class Apply>
void TexelSpan(std::uint32_t* row, int x0, int x1, std::int64_t u, std::int64_t w, std::int64_t du, std::int64_t dw,
               const TextureImage& texture, bool filtered, Apply apply) {
    const std::int64_t last = x1 - x0 - 1;
    const std::int64_t uEnd = u + du * last, wEnd = w + dw * last;
    const std::int64_t uLimit = static_cast<std::int64_t>(texture.width) << 16, wLimit = static_cast<std::int64_t>(texture.height) << 16;
    const std::size_t stride = static_cast<std::size_t>(texture.width);
    if (filtered) {
        // The pixels whose four texels all lie inside the texture need no clamping; the
        // coordinates are linear, so they are one run, with clamped pixels before and after it.
        constexpr std::int64_t kHalf = 1 << 15;
        const auto inside = [&](std::int64_t uu, std::int64_t ww) {
            return uu >= kHalf && uu < uLimit - kHalf && ww >= kHalf && ww < wLimit - kHalf;
        };
        int x = x0;
        for (; x < x1 && !inside(u, w); ++x, u += du, w += dw) apply(Bilinear(texture, u, w), row[x]);
        int end = x1;
        std::int64_t ue = uEnd, we = wEnd;
        for (; end > x && !inside(ue, we); --end, ue -= du, we -= dw) apply(Bilinear(texture, ue, we), row[end - 1]);
        for (; x < end; ++x, u += du, w += dw) {
            const std::int64_t su = u - kHalf, sw = w - kHalf;
            const std::uint32_t* p = texture.pixels + static_cast<std::size_t>(sw >> 16) * stride + static_cast<std::size_t>(su >> 16);
            apply(Blend4(p, p + stride, static_cast<std::uint32_t>((su >> 8) & 0xFF), static_cast<std::uint32_t>((sw >> 8) & 0xFF)),
                  row[x]);
        }
        return;
    }
    if (std::min(u, uEnd) >= 0 && std::max(u, uEnd) < uLimit && std::min(w, wEnd) >= 0 && std::max(w, wEnd) < wLimit) {
        // In pieces that read one texture row each: a slightly slanted span stays many pixels
        // on a row, and the inner loop then only steps u.
        constexpr std::int64_t kRow = 1 << 16;
        for (int x = x0; x < x1;) {
            const std::int64_t top = w & ~(kRow - 1);
            const std::int64_t onRow = dw > 0 ? (top + kRow - w + dw - 1) / dw : dw < 0 ? (w - top) / -dw + 1 : x1 - x;
            const int end = static_cast<int>(std::min<std::int64_t>(x + onRow, x1));
            const std::uint32_t* texels = texture.pixels + static_cast<std::size_t>(w >> 16) * stride;
            w += dw * static_cast<std::int64_t>(end - x);
            for (; x < end; ++x, u += du) apply(texels[u >> 16], row[x]);
        }
        return;
    }
    const std::int64_t maxU = texture.width - 1, maxW = texture.height - 1;
    for (int x = x0; x < x1; ++x, u += du, w += dw) {
        const std::int64_t tx = std::clamp<std::int64_t>(u >> 16, 0, maxU), ty = std::clamp<std::int64_t>(w >> 16, 0, maxW);
        apply(texture.pixels[static_cast<std::size_t>(ty) * stride + static_cast<std::size_t>(tx)], row[x]);
    }
}

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& other) const {
    PixelRect r{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
    if (r.Empty()) r = PixelRect{r.x0, r.y0, r.x0, r.y0};
    return r;
}

PixelRect PixelRect::Covering(Rect rect) {
    return {FirstPixel(rect.x), FirstPixel(rect.y), FirstPixel(rect.x + rect.width), FirstPixel(rect.y + rect.height)};
}

std::uint32_t Premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return (std::uint32_t{a} << 24) | (Div255(std::uint32_t{r} * a) << 16) | (Div255(std::uint32_t{g} * a) << 8) |
           Div255(std::uint32_t{b} * a);
}

namespace {

// A rectangle with rounded corners by its centre, half sizes and corner radius.
struct RoundedBox {
    float cx = 0, cy = 0, hx = 0, hy = 0, r = 0;

    // Where a row whose centre is `y` enters and leaves the shape; false when it misses it.
    bool Span(float y, float& x0, float& x1) const {
        const float dy = std::abs(y - cy);
        if (hx <= 0 || dy >= hy) return false;
        float inset = 0;
        if (const float d = dy - (hy - r); d > 0) inset = r - std::sqrt(std::max(0.0f, r * r - d * d));
        x0 = cx - hx + inset, x1 = cx + hx - inset;
        return x0 < x1;
    }
    // How far a point is outside the outline (negative inside).
    float Distance(float x, float y) const {
        const float qx = std::abs(x - cx) - (hx - r), qy = std::abs(y - cy) - (hy - r);
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    }
};

// Lays `coverage` (0..1) of the premultiplied colour `pixel` of `color` over `destination`.
void Cover(std::uint32_t& destination, float coverage, Rgba8 color, std::uint32_t pixel) {
    const auto alpha = static_cast<std::uint32_t>(std::clamp(coverage, 0.0f, 1.0f) * static_cast<float>(color.a) + 0.5f);
    if (alpha == 0) return;
    destination = alpha == 255 ? pixel : Over(Premultiply(color.r, color.g, color.b, static_cast<std::uint8_t>(alpha)), destination);
}

// A turned shape: each pixel of its bounds gets the share of its area inside, from the distance
// of its centre to the outline, measured in the shape's own axes.
void FillTurned(PixelCanvas& canvas, const PixelRect& clip, const Rect& rect, const RoundedBox& shape, float angle, Rgba8 color) {
    const std::uint32_t pixel = Premultiply(color.r, color.g, color.b, color.a);
    const float cosine = std::cos(angle), sine = std::sin(angle);
    const Rect bounds = TurnedBounds(rect, angle);
    const PixelRect area = PixelRect::Covering({bounds.x - 0.5f, bounds.y - 0.5f, bounds.width + 1, bounds.height + 1}).Intersect(clip);
    for (int y = area.y0; y < area.y1; ++y) {
        std::uint32_t* row = canvas.Row(y);
        const float dy = static_cast<float>(y) + 0.5f - shape.cy;
        for (int x = area.x0; x < area.x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - shape.cx;
            // Turned back into the shape's axes.
            const float along = cosine * dx + sine * dy, across = cosine * dy - sine * dx;
            Cover(row[x], 0.5f - shape.Distance(shape.cx + along, shape.cy + across), color, pixel);
        }
    }
}

}  // namespace

Rect TurnedBounds(const Rect& rect, float angle) {
    if (angle == 0) return rect;
    const float cosine = std::abs(std::cos(angle)), sine = std::abs(std::sin(angle));
    const float halfWidth = (cosine * rect.width + sine * rect.height) / 2, halfHeight = (sine * rect.width + cosine * rect.height) / 2;
    const Vector2 centre = rect.Center();
    return {centre.x - halfWidth, centre.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

void FillRoundedRect(PixelCanvas& canvas, const PixelRect& clip, Rect rect, float radius, float angle, Rgba8 color) {
    if (color.a == 0 || rect.width <= 0 || rect.height <= 0) return;
    const std::uint32_t pixel = Premultiply(color.r, color.g, color.b, color.a);
    const float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) / 2);
    const RoundedBox shape{rect.x + rect.width / 2, rect.y + rect.height / 2, rect.width / 2, rect.height / 2, r};
    if (angle != 0) {
        FillTurned(canvas, clip, rect, shape, angle, color);
        return;
    }
    // Pixels whose centres lie half a pixel inside the outline are covered whole; those within
    // half a pixel of it either way get the share of their area inside, from the distance of
    // their centre to the outline. Edges on whole pixels stay exactly as sharp as before.
    const RoundedBox inner{shape.cx, shape.cy, shape.hx - 0.5f, shape.hy - 0.5f, std::max(r - 0.5f, 0.0f)};
    const RoundedBox outer{shape.cx, shape.cy, shape.hx + 0.5f, shape.hy + 0.5f, r + 0.5f};
    const PixelRect rows = PixelRect::Covering({rect.x - 0.5f, rect.y - 0.5f, rect.width + 1, rect.height + 1}).Intersect(clip);
    const auto edge = [&](std::uint32_t* row, int from, int to, float centreY) {
        for (int x = std::max(from, clip.x0); x < std::min(to, clip.x1); ++x)
            Cover(row[x], 0.5f - shape.Distance(static_cast<float>(x) + 0.5f, centreY), color, pixel);
    };
    for (int y = rows.y0; y < rows.y1; ++y) {
        const float centre = static_cast<float>(y) + 0.5f;
        float ox0 = 0, ox1 = 0;
        if (!outer.Span(centre, ox0, ox1)) continue;
        const int outerStart = FirstPixel(ox0), outerEnd = FirstPixel(ox1);
        std::uint32_t* row = canvas.Row(y);
        float ix0 = 0, ix1 = 0;
        if (!inner.Span(centre, ix0, ix1) || FirstPixel(ix0) >= FirstPixel(ix1)) {
            edge(row, outerStart, outerEnd, centre);
            continue;
        }
        const int innerStart = FirstPixel(ix0), innerEnd = FirstPixel(ix1);
        edge(row, outerStart, innerStart, centre);
        FillSpan(row, std::max(innerStart, clip.x0), std::min(innerEnd, clip.x1), pixel);
        edge(row, innerEnd, outerEnd, centre);
    }
}

namespace {

// An attribute's plane: its value anywhere is origin + dx * x + dy * y.
struct Plane {
    float origin = 0, dx = 0, dy = 0;
    float At(float x, float y) const { return origin + dx * x + dy * y; }
};

enum class Mode : std::uint8_t {
    Flat,        // one colour, no texture
    Copy,        // opaque texels, white tint
    Texels,      // texels with alpha, white tint
    Faded,       // texels, a white tint with alpha: every channel scaled alike
    Tinted,      // texels times a colour
    Varying,     // colours that change across the triangle (with or without texels)
};

// A triangle ready to be drawn row by row.
struct Prepared {
    Edge longEdge, upperEdge, lowerEdge;
    float split = 0;  // the middle vertex's y: rows above use the upper edge
    int firstRow = 0, endRow = 0;
    Mode mode = Mode::Flat;
    std::uint32_t flat = 0;
    std::uint32_t tr = 0, tg = 0, tb = 0, ta = 0;  // the tint, premultiplied
    Plane u, w;                                    // texel coordinates (times q in perspective)
    std::int64_t du = 0, dw = 0;                   // their step per pixel in 16.16 (flat)
    bool perspective = false;
    bool filtered = false;  // scaled, turned or in perspective: bilinear
    Plane q;                                       // inverse depth, in perspective
    Plane r, g, b, a;                              // Varying colours
};

Plane PlaneOf(const std::array<const RasterVertex*, 3>& v, float det, float top, float middle, float bottom) {
    const Gradient gradient = PlaneGradient(v, top, middle, bottom, det);
    return {top - gradient.dx * v[0]->position.x - gradient.dy * v[0]->position.y, gradient.dx, gradient.dy};
}

bool Prepare(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const PixelRect& clip,
             const TextureImage* texture, Prepared& out) {
    std::array<const RasterVertex*, 3> v = {&a, &b, &c};
    if (Above(v[1], v[0])) std::swap(v[0], v[1]);
    if (Above(v[2], v[1])) std::swap(v[1], v[2]);
    if (Above(v[1], v[0])) std::swap(v[0], v[1]);
    const float det = (v[1]->position.x - v[0]->position.x) * (v[2]->position.y - v[0]->position.y) -
                      (v[2]->position.x - v[0]->position.x) * (v[1]->position.y - v[0]->position.y);
    if (det == 0 || !std::isfinite(det)) return false;
    out.firstRow = std::max(FirstPixel(v[0]->position.y), clip.y0);
    out.endRow = std::min(FirstPixel(v[2]->position.y), clip.y1);
    if (out.firstRow >= out.endRow) return false;
    out.longEdge = Edge(*v[0], *v[2]);
    out.upperEdge = Edge(*v[0], *v[1]);
    out.lowerEdge = Edge(*v[1], *v[2]);
    out.split = v[1]->position.y;

    const float width = texture ? static_cast<float>(texture->width) : 0, height = texture ? static_cast<float>(texture->height) : 0;
    if (texture) {
        out.perspective = !(v[0]->inverseDepth == v[1]->inverseDepth && v[1]->inverseDepth == v[2]->inverseDepth);
        // In perspective u / z, v / z and 1 / z are linear on screen; the division is per pixel.
        const float q0 = out.perspective ? v[0]->inverseDepth : 1, q1 = out.perspective ? v[1]->inverseDepth : 1,
                    q2 = out.perspective ? v[2]->inverseDepth : 1;
        out.u = PlaneOf(v, det, v[0]->uv.x * width * q0, v[1]->uv.x * width * q1, v[2]->uv.x * width * q2);
        out.w = PlaneOf(v, det, v[0]->uv.y * height * q0, v[1]->uv.y * height * q1, v[2]->uv.y * height * q2);
        out.q = PlaneOf(v, det, q0, q1, q2);
        constexpr float kOne = 65536.0f;
        // Truncating conversions: a library rounding call per row would cost more than the row.
        out.du = static_cast<std::int64_t>(out.u.dx * kOne);
        out.dw = static_cast<std::int64_t>(out.w.dx * kOne);
        // A picture shown texel for texel stays sharp; any other scale is filtered.
        constexpr float kSame = 1e-3f;
        out.filtered = out.perspective || std::abs(out.u.dx - 1) > kSame || std::abs(out.u.dy) > kSame ||
                       std::abs(out.w.dx) > kSame || std::abs(out.w.dy - 1) > kSame;
    }
    const Rgba8 tint = a.color;
    if (!(a.color == b.color && b.color == c.color)) {
        const auto plane = [&](auto member) {
            return PlaneOf(v, det, static_cast<float>(v[0]->color.*member), static_cast<float>(v[1]->color.*member),
                           static_cast<float>(v[2]->color.*member));
        };
        out.r = plane(&Rgba8::r), out.g = plane(&Rgba8::g), out.b = plane(&Rgba8::b), out.a = plane(&Rgba8::a);
        out.mode = Mode::Varying;
        return true;
    }
    out.flat = Premultiply(tint.r, tint.g, tint.b, tint.a);
    out.tr = Div255(std::uint32_t{tint.r} * tint.a), out.tg = Div255(std::uint32_t{tint.g} * tint.a);
    out.tb = Div255(std::uint32_t{tint.b} * tint.a), out.ta = tint.a;
    if (!texture) out.mode = Mode::Flat;
    else if (tint == Rgba8{255, 255, 255, 255}) out.mode = texture->opaque ? Mode::Copy : Mode::Texels;
    else if (out.tr == out.tg && out.tg == out.tb && out.tb == out.ta) out.mode = Mode::Faded;
    else out.mode = Mode::Tinted;
    return true;
}

// Pixels between exact perspective divisions, linear in between. Over a run of L pixels whose
// inverse depth q changes by dq per pixel, the middle is about L * L * |dq| / (4 q) pixels off:
// runs are as long as keep that within a quarter of a pixel.
int PerspectiveRun(float q, float dq) {
    constexpr int kShortest = 8, kLongest = 1024;
    const float change = std::abs(dq);
    if (change * kLongest * kLongest <= q) return kLongest;
    return std::clamp(static_cast<int>(std::sqrt(q / change)), kShortest, kLongest);
}

void DrawSpan(const Prepared& t, std::uint32_t* row, int y, int x0, int x1, const TextureImage* texture) {
    constexpr float kOne = 65536.0f;
    const float px = static_cast<float>(x0) + 0.5f, py = static_cast<float>(y) + 0.5f;
    const auto texels = [&](auto apply) {
        if (!t.perspective) {
            TexelSpan(row, x0, x1, static_cast<std::int64_t>(t.u.At(px, py) * kOne),
                      static_cast<std::int64_t>(t.w.At(px, py) * kOne), t.du, t.dw, *texture, t.filtered, apply);
            return;
        }
        // The exact texel coordinates every so many pixels, stepped linearly between.
        const auto at = [&](int x, float& u, float& w) {
            const float cx = static_cast<float>(x) + 0.5f, inverse = 1 / t.q.At(cx, py);
            u = t.u.At(cx, py) * inverse;
            w = t.w.At(cx, py) * inverse;
        };
        const float nearer = std::min(t.q.At(px, py), t.q.At(static_cast<float>(x1) - 0.5f, py));
        const int run = PerspectiveRun(nearer, t.q.dx);
        float u0 = 0, w0 = 0;
        at(x0, u0, w0);
        for (int start = x0; start < x1; start += run) {
            const int end = std::min(start + run, x1);
            float u1 = 0, w1 = 0;
            at(end, u1, w1);
            const float perPixel = 1 / static_cast<float>(end - start);
            TexelSpan(row, start, end, static_cast<std::int64_t>(u0 * kOne), static_cast<std::int64_t>(w0 * kOne),
                      static_cast<std::int64_t>((u1 - u0) * perPixel * kOne), static_cast<std::int64_t>((w1 - w0) * perPixel * kOne),
                      *texture, t.filtered, apply);
            u0 = u1, w0 = w1;
        }
    };
    switch (t.mode) {
        case Mode::Flat:
            FillSpan(row, x0, x1, t.flat);
            break;
        case Mode::Copy:
            texels([](std::uint32_t texel, std::uint32_t& pixel) { pixel = texel; });
            break;
        case Mode::Texels:
            texels([](std::uint32_t texel, std::uint32_t& pixel) {
                const std::uint32_t alpha = texel >> 24;
                if (alpha == 255) pixel = texel;
                else if (alpha != 0) pixel = Over(texel, pixel);
            });
            break;
        case Mode::Faded:
            texels([ta = t.ta](std::uint32_t texel, std::uint32_t& pixel) {
                const std::uint32_t scaled = Scale(texel, ta);
                if (scaled >> 24) pixel = Over(scaled, pixel);
            });
            break;
        case Mode::Tinted:
            texels([&t](std::uint32_t texel, std::uint32_t& pixel) {
                const std::uint32_t tinted = Tint(texel, t.tr, t.tg, t.tb, t.ta);
                if (tinted >> 24) pixel = Over(tinted, pixel);
            });
            break;
        case Mode::Varying: {
            // Worked out per pixel: rare, UI colours are flat.
            const auto byte = [](float value) { return static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f)); };
            for (int x = x0; x < x1; ++x) {
                const float cx = static_cast<float>(x) + 0.5f;
                const std::uint8_t alpha = byte(t.a.At(cx, py));
                std::uint32_t pixel = Premultiply(byte(t.r.At(cx, py)), byte(t.g.At(cx, py)), byte(t.b.At(cx, py)), alpha);
                if (texture) {
                    const float inverse = t.perspective ? 1 / t.q.At(cx, py) : 1;
                    const int tx = std::clamp(static_cast<int>(std::floor(t.u.At(cx, py) * inverse)), 0, texture->width - 1);
                    const int ty = std::clamp(static_cast<int>(std::floor(t.w.At(cx, py) * inverse)), 0, texture->height - 1);
                    pixel = Tint(texture->pixels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(texture->width) +
                                                 static_cast<std::size_t>(tx)],
                                 (pixel >> 16) & 0xFFu, (pixel >> 8) & 0xFFu, pixel & 0xFFu, alpha);
                }
                row[x] = Over(pixel, row[x]);
            }
            break;
        }
    }
}

}  // namespace

void FillTriangles(PixelCanvas& canvas, const PixelRect& clip, std::span<const RasterVertex> vertices, const TextureImage* texture) {
    if (texture && (texture->width <= 0 || texture->height <= 0 || !texture->pixels)) return;
    // Kept between calls: a frame draws many small lists.
    thread_local std::vector<Prepared> triangles;
    thread_local std::vector<std::uint32_t> order, active;
    triangles.clear();
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        Prepared prepared;
        if (Prepare(vertices[i], vertices[i + 1], vertices[i + 2], clip, texture, prepared)) triangles.push_back(prepared);
    }
    if (triangles.empty()) return;
    // Row by row over the whole list, so that the canvas and the texture are read in order: a grid
    // of small triangles drawn one after the other would jump between rows. Within a row the
    // triangles keep the list's order, which gives the pixels of drawing them one by one.
    order.resize(triangles.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t x, std::uint32_t y) { return triangles[x].firstRow < triangles[y].firstRow; });
    active.clear();
    std::size_t next = 0;
    const int endRow = std::max_element(triangles.begin(), triangles.end(), [](const Prepared& x, const Prepared& y) {
                           return x.endRow < y.endRow;
                       })->endRow;
    for (int y = triangles[order[0]].firstRow; y < endRow; ++y) {
        bool added = false;
        for (; next < order.size() && triangles[order[next]].firstRow <= y; ++next, added = true) active.push_back(order[next]);
        if (added) std::sort(active.begin(), active.end());
        std::erase_if(active, [&](std::uint32_t i) { return triangles[i].endRow <= y; });
        const float centre = static_cast<float>(y) + 0.5f;
        std::uint32_t* row = canvas.Row(y);
        for (std::uint32_t i : active) {
            const Prepared& t = triangles[i];
            const float xLong = t.longEdge.At(centre);
            const float xShort = centre < t.split ? t.upperEdge.At(centre) : t.lowerEdge.At(centre);
            const int x0 = std::max(FirstPixel(std::min(xLong, xShort)), clip.x0);
            const int x1 = std::min(FirstPixel(std::max(xLong, xShort)), clip.x1);
            if (x0 < x1) DrawSpan(t, row, y, x0, x1, texture);
        }
    }
}

bool CoversOpaquely(const PixelRect& area, std::span<const RasterVertex> vertices, const TextureImage* texture) {
    if (!texture || !texture->opaque || area.Empty()) return false;
    std::vector<Prepared> triangles;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        Prepared prepared;
        if (!Prepare(vertices[i], vertices[i + 1], vertices[i + 2], area, texture, prepared)) continue;
        if (prepared.mode != Mode::Copy) return false;
        triangles.push_back(prepared);
    }
    // Row by row, the spans (as drawing finds them) must join into the whole width.
    std::vector<std::pair<int, int>> spans;
    for (int y = area.y0; y < area.y1; ++y) {
        const float centre = static_cast<float>(y) + 0.5f;
        spans.clear();
        for (const Prepared& t : triangles) {
            if (y < t.firstRow || y >= t.endRow) continue;
            const float xLong = t.longEdge.At(centre);
            const float xShort = centre < t.split ? t.upperEdge.At(centre) : t.lowerEdge.At(centre);
            const int x0 = std::max(FirstPixel(std::min(xLong, xShort)), area.x0);
            const int x1 = std::min(FirstPixel(std::max(xLong, xShort)), area.x1);
            if (x0 < x1) spans.emplace_back(x0, x1);
        }
        std::sort(spans.begin(), spans.end());
        int reached = area.x0;
        for (const auto& [x0, x1] : spans) {
            if (x0 > reached) break;
            reached = std::max(reached, x1);
        }
        if (reached < area.x1) return false;
    }
    return true;
}

void DrawCoverage(PixelCanvas& canvas, const PixelRect& clip, int x, int y, int width, int height,
                  const std::uint8_t* coverage, Rgba8 color) {
    if (color.a == 0) return;
    const PixelRect area = PixelRect{x, y, x + width, y + height}.Intersect(clip);
    const std::uint32_t solid = 0xFF000000u | (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
    const std::uint32_t straight = solid & 0x00FFFFFFu;
    for (int row = area.y0; row < area.y1; ++row) {
        const std::uint8_t* mask = coverage + static_cast<std::size_t>(row - y) * static_cast<std::size_t>(width);
        std::uint32_t* pixels = canvas.Row(row);
        for (int column = area.x0; column < area.x1; ++column) {
            const std::size_t at = static_cast<std::size_t>(column - x);
            // Glyph masks are mostly empty: eight empty bytes are passed over at once.
            if (column + 8 <= area.x1) {
                std::uint64_t eight = 0;
                std::memcpy(&eight, mask + at, sizeof eight);
                if (eight == 0) {
                    column += 7;
                    continue;
                }
            }
            const std::uint32_t m = mask[at];
            if (m == 0) continue;
            const std::uint32_t alpha = color.a == 255 ? m : Div255(m * color.a);
            if (alpha == 255) pixels[column] = solid;
            else if (alpha != 0) pixels[column] = Over(Scale(straight | 0xFF000000u, alpha), pixels[column]);
        }
    }
}

}  // namespace engine
