#include "DrawGraphics.h"

#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine::detail {
namespace {

constexpr Rect kWholeTexture{0, 0, 1, 1};
// Eight segments need nine points, so a full outline has 36.
constexpr int kSegmentsPerCorner = 8;

// A graphic's colour and where it goes on the screen; `visible` is false when nothing of it
// would show.
struct Target {
    Color color;
    std::array<Vector2, 4> corners;
    Rect bounds;
    bool visible = false;
};

// The graphic's colour times its tint, faded by the groups above it.
Target Aim(const UiNode& node, const Rect& local, const Graphic& graphic, const Rect& clip) {
    Target target;
    const Color& tint = graphic.tint;
    Color color{graphic.color.r * tint.r, graphic.color.g * tint.g, graphic.color.b * tint.b, graphic.color.a * tint.a};
    color.a *= node.alpha;
    if (local.width <= 0 || local.height <= 0 || color.a <= 0) return target;
    target.color = color;
    target.corners = ScreenCorners(node.placement.toWorld, local);
    target.bounds = Bounds(target.corners);
    target.visible = Overlaps(target.bounds, clip);
    return target;
}

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float ScreenLength(Vector3 axis) { return Length({axis.x, axis.y}); }

// The texture rectangle of a sprite as draw-list coordinates (0, 0 at the picture's top-left);
// the sprite's rectangle counts its y from the picture's bottom, like its pivot.
Rect SpriteUv(const Sprite& sprite) {
    const float width = static_cast<float>(sprite.texture->Width());
    const float height = static_cast<float>(sprite.texture->Height());
    if (width <= 0 || height <= 0) return kWholeTexture;
    // For a texture 200 high and a sprite at y 50 with height 50, the top edge is 1 - 100 / 200 =
    // 0.5 and the height is 0.25.
    return {sprite.rect.x / width, 1 - (sprite.rect.y + sprite.rect.height) / height, sprite.rect.width / width,
            sprite.rect.height / height};
}

// The outline of a rectangle with rounded corners, anticlockwise from the right edge.
std::vector<Vector2> RoundedOutline(const Rect& rect, float radius) {
    std::vector<Vector2> points;
    // The order must match the quarter turns below: corner 0 sweeps 0 to 90 degrees around the
    // centre with the largest x and y, corner 1 sweeps 90 to 180, and so on.
    const Vector2 centres[4] = {{rect.x + rect.width - radius, rect.y + rect.height - radius},
                                {rect.x + radius, rect.y + rect.height - radius},
                                {rect.x + radius, rect.y + radius},
                                {rect.x + rect.width - radius, rect.y + radius}};
    for (int corner = 0; corner < 4; ++corner)
        for (int step = 0; step <= kSegmentsPerCorner; ++step) {
            const float angle = static_cast<float>(std::numbers::pi) / 2 *
                                (static_cast<float>(corner) + static_cast<float>(step) / kSegmentsPerCorner);
            points.push_back(centres[corner] + Vector2{std::cos(angle), std::sin(angle)} * radius);
        }
    return points;
}

// A rounded rectangle: one shape command when it keeps its right angles on the screen (turned
// or not), else (slanted by an uneven scale under a turn) triangles of its outline.
void DrawRounded(DrawList& list, const UiNode& node, const Rect& local, float radius, const Target& target) {
    const Affine& toWorld = node.placement.toWorld;
    const float scale = std::min(ScreenLength(toWorld.x), ScreenLength(toWorld.y));
    if (IsAxisAligned(target.corners)) {
        list.Add(DrawShape{target.bounds, radius * scale, target.color});
        return;
    }
    // The corners run top-left, top-right, bottom-right, bottom-left.
    const Vector2 across = target.corners[1] - target.corners[0], down = target.corners[3] - target.corners[0];
    const float width = Length(across), height = Length(down);
    if (std::abs(across.x * down.x + across.y * down.y) <= 1e-3f * width * height) {
        const Vector2 centre = (target.corners[0] + target.corners[2]) * 0.5f;
        const Rect upright{centre.x - width / 2, centre.y - height / 2, width, height};
        list.Add(DrawShape{upright, radius * scale, target.color, std::atan2(across.y, across.x)});
        return;
    }
    const std::vector<Vector2> outline = RoundedOutline(local, radius);
    const Vector2 centre = WorldToScreen(toWorld.Apply(local.Center()));
    DrawTriangles triangles;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = WorldToScreen(toWorld.Apply(outline[i]));
        const Vector2 b = WorldToScreen(toWorld.Apply(outline[(i + 1) % outline.size()]));
        for (Vector2 p : {centre, a, b}) triangles.vertices.push_back({p, {0, 0}, target.color});
    }
    list.Add(std::move(triangles));
}

// How many quarter turns clockwise on the screen the rectangle's top edge (corners top-left,
// top-right, ...) is turned by; 0 when it is slanted by anything else.
std::uint8_t QuarterTurns(const std::array<Vector2, 4>& corners) {
    const Vector2 across = corners[1] - corners[0];
    if (Length(across) <= 0) return 0;
    const double quarter = std::atan2(across.y, across.x) / (std::numbers::pi / 2);
    const double nearest = std::round(quarter);
    if (std::abs(quarter - nearest) > 1e-3) return 0;
    return static_cast<std::uint8_t>((static_cast<int>(nearest) % 4 + 4) % 4);
}

}  // namespace

void DrawImage(DrawList& list, const Image& image, const UiNode& node, const Rect& clip) {
    Rect local = node.placement.rect;
    const bool textured = image.sprite && image.sprite->texture;
    Rect uv = textured ? SpriteUv(*image.sprite) : kWholeTexture;
    if (image.type == Image::Type::Filled) {
        const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
        local.width *= fill;
        uv.width *= fill;
    }
    const Target target = Aim(node, local, image, clip);
    if (!target.visible) return;
    if (textured) {
        list.AddQuad(target.corners, image.sprite->texture, uv, target.color);
        return;
    }
    const float shorter = std::min(local.width, local.height);
    switch (image.shape) {
        case Image::Shape::RoundedRectangle:
            if (image.cornerRadius > 0) {
                DrawRounded(list, node, local, std::min(image.cornerRadius, shorter / 2), target);
                return;
            }
            break;
        case Image::Shape::Circle: {
            const Vector2 centre = local.Center();
            const Rect square{centre.x - shorter / 2, centre.y - shorter / 2, shorter, shorter};
            const Target circle = Aim(node, square, image, clip);
            if (circle.visible) DrawRounded(list, node, square, shorter / 2, circle);
            return;
        }
        case Image::Shape::Rectangle:
            break;
    }
    list.AddQuad(target.corners, nullptr, kWholeTexture, target.color);
}

void DrawRawImage(DrawList& list, const RawImage& image, const UiNode& node, const Rect& clip) {
    const Target target = Aim(node, node.placement.rect, image, clip);
    if (!target.visible) return;
    if (image.texture) list.AddQuad(target.corners, image.texture, image.uvRect, target.color);
    else list.AddQuad(target.corners, nullptr, kWholeTexture, target.color);
}

void DrawTextGraphic(DrawList& list, const Text& text, const UiNode& node, const Rect& clip) {
    if (text.text.empty()) return;
    const Target target = Aim(node, node.placement.rect, text, clip);
    if (!target.visible) return;
    // Texts are laid out in the bounds of their rectangle, scaled with it: upright, or turned by
    // quarter turns with a rectangle turned so (any other slant is drawn upright).
    const float scale = ScreenLength(node.placement.toWorld.y);
    list.Add(DrawText{text.text, target.bounds, text.fontSize * scale, text.bold, text.wrap, text.alignment,
                      target.color, QuarterTurns(target.corners)});
}

}  // namespace engine::detail
