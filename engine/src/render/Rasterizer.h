#pragma once
// The renderer's pixel routines on a PixelCanvas: rectangles with rounded corners (anti-aliased:
// a pixel on the outline gets the share of its area inside), triangles (plain, or textured:
// texel for texel when the picture is shown at its own size, else filtered bilinearly, with
// texture coordinates in perspective when the vertices' depths differ), and coverage masks in a
// colour (text). A triangle's pixel is drawn when its centre lies inside,
// left and top edges counting as inside and right and bottom ones not, so shapes that share an
// edge neither overlap nor leave a gap. Blending is "over" with straight-alpha colours and
// premultiplied texels; the canvas stays opaque. Nothing is drawn outside `clip`. The same
// inputs give the same pixels on every run.
#include "engine/core/Math.h"
#include "engine/render/PixelCanvas.h"

#include <cstdint>
#include <span>

namespace engine {

// Whole pixels [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect Intersect(const PixelRect& other) const;
    // The pixels whose centres lie in `rect`.
    static PixelRect Covering(Rect rect);
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A colour in 8-bit channels with straight alpha.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(Rgba8, Rgba8) = default;
};

// A texture's pixels as the rasterizer reads them: premultiplied 0xAARRGGBB words, rows from the top.
struct TextureImage {
    int width = 0, height = 0;
    const std::uint32_t* pixels = nullptr;
    bool opaque = false;  // every alpha is 255
};

struct RasterVertex {
    Vector2 position;  // canvas pixels
    Vector2 uv;        // 0..1 across the texture
    Rgba8 color;       // multiplies the texel, or is the colour without a texture
    // 1 / depth: texture coordinates follow the perspective when it differs between the
    // vertices of a triangle, else they are linear on screen.
    float inverseDepth = 1;
};

// A rectangle with rounded corners turned about its centre by `angle` radians (clockwise, y
// down), its edges anti-aliased.
void FillRoundedRect(PixelCanvas& canvas, const PixelRect& clip, Rect rect, float radius, float angle, Rgba8 color);
// The axis-aligned bounds of `rect` turned about its centre by `angle` radians.
Rect TurnedBounds(const Rect& rect, float angle);
// Triangles, three vertices each, in order (later ones over earlier ones). `texture` may be
// null: the vertex colours are drawn.
void FillTriangles(PixelCanvas& canvas, const PixelRect& clip, std::span<const RasterVertex> vertices, const TextureImage* texture);
// Whether drawing the triangles would set every pixel of `area` to an opaque texel (white vertex
// colours on an opaque texture), so that nothing drawn there before could show.
bool CoversOpaquely(const PixelRect& area, std::span<const RasterVertex> vertices, const TextureImage* texture);

// A mask of `width` x `height` coverage bytes (0 none .. 255 full) with its top-left pixel at
// (x, y), drawn in `color`.
void DrawCoverage(PixelCanvas& canvas, const PixelRect& clip, int x, int y, int width, int height,
                  const std::uint8_t* coverage, Rgba8 color);

// 0xAARRGGBB premultiplied from straight R, G, B, A bytes.
std::uint32_t Premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

}  // namespace engine
