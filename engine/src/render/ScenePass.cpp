/*
 * Turns the main camera's view of the scene into draw commands: the background colour first, then
 * one set of textured triangles per visible sprite. Each sprite's corners go to view space, are
 * cut at the near plane and only then projected to layout coordinates. Nothing tests depth per
 * pixel, so the order of the list alone decides what covers what. Without a main camera nothing is
 * added.
 */
#include "engine/render/ScenePass.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// The triangles of one sprite with its sort keys. The single depth is that of the object's
// position, so sprites that cross each other are not split: one is drawn wholly over the other.
struct SceneQuad {
    float depth;
    int sortingOrder;
    DrawTriangles triangles;
};

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

// The quad of `renderer` in view space, corners top-left, top-right, bottom-right, bottom-left,
// with their texture coordinates (texture rows from the top).
bool QuadOf(const SpriteRenderer& renderer, const ScenePerspective& view, std::array<Vector3, 4>& corners,
            std::array<Vector2, 4>& uvs) {
    if (!renderer.sprite || !renderer.sprite->texture) return false;
    const Texture& texture = *renderer.sprite->texture;
    const Vector2 size = renderer.WorldSize();
    // Also keeps the divisions by the texture's size below from dividing by zero.
    if (size.x <= 0 || size.y <= 0 || texture.Width() <= 0 || texture.Height() <= 0) return false;
    const Transform& transform = renderer.GetGameObject().GetTransform();
    const float hx = size.x / 2, hy = size.y / 2;
    const Vector3 local[4] = {{-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}, {-hx, -hy, 0}};
    for (int i = 0; i < 4; ++i) corners[static_cast<std::size_t>(i)] = view.ToView(transform.TransformPoint(local[i]));

    // The sprite's rectangle is in texture pixels measured from the picture's lower-left corner.
    const Rect& rect = renderer.sprite->rect;
    const float w = static_cast<float>(texture.Width()), h = static_cast<float>(texture.Height());
    float u0 = rect.x / w, u1 = (rect.x + rect.width) / w;
    // Flips the rows, as v runs down from the top. In a texture 100 high, a sprite rectangle with
    // y = 0 and height 25 gets v from 0.75 to 1, the bottom quarter.
    const float v0 = 1 - (rect.y + rect.height) / h, v1 = 1 - rect.y / h;
    // Mirrors the picture only; the corners stay where they are.
    if (renderer.flipX) std::swap(u0, u1);
    uvs = {Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u1, v1}, Vector2{u0, v1}};
    return true;
}

struct ViewPoint {
    Vector3 view;
    Vector2 uv;
};

// The part of the quad in front of the near plane (Sutherland-Hodgman against z = near): up to
// five points, none when it is all behind.
std::vector<ViewPoint> InFront(const std::array<ViewPoint, 4>& quad, float nearClip) {
    // Cutting has to come before projection, which divides by the depth. In view space position
    // and texture coordinates still vary linearly along an edge, so plain interpolation is exact.
    std::vector<ViewPoint> kept;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        const ViewPoint& a = quad[i];
        const ViewPoint& b = quad[(i + 1) % quad.size()];
        const bool aIn = a.view.z >= nearClip, bIn = b.view.z >= nearClip;
        if (aIn) kept.push_back(a);
        if (aIn != bIn) {
            // One end is in and the other out, so the depths differ and the divisor is not zero.
            // From z = 3 to z = -1 with the plane at 1, t = -2 / -4 = 0.5.
            const float t = (nearClip - a.view.z) / (b.view.z - a.view.z);
            kept.push_back({Lerp(a.view, b.view, t), a.uv + (b.uv - a.uv) * t});
        }
    }
    if (kept.size() < 3) kept.clear();
    return kept;
}

// The visible part of the quad as a fan of triangles, each vertex with its inverse depth so that
// the texture follows the perspective.
void AppendQuad(const std::array<Vector3, 4>& corners, const std::array<Vector2, 4>& uvs, Color color,
                const ScenePerspective& view, std::vector<DrawVertex>& out) {
    // Drops the quad only when its nearest corner is beyond the far plane; one that reaches across
    // the plane is drawn whole.
    if (std::min({corners[0].z, corners[1].z, corners[2].z, corners[3].z}) > view.FarClip()) return;
    const std::array<ViewPoint, 4> quad = {ViewPoint{corners[0], uvs[0]}, ViewPoint{corners[1], uvs[1]},
                                           ViewPoint{corners[2], uvs[2]}, ViewPoint{corners[3], uvs[3]}};
    const std::vector<ViewPoint> polygon = InFront(quad, view.NearClip());
    const auto vertex = [&](const ViewPoint& point) {
        return DrawVertex{view.ToScreen(point.view), point.uv, color, 1 / point.view.z};
    };
    // The cut quad is convex, so a fan from its first point fills it: five points give three
    // triangles, and an empty polygon gives none.
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
        out.insert(out.end(), {vertex(polygon[0]), vertex(polygon[i]), vertex(polygon[i + 1])});
}

}  // namespace

// The focal factor is the cotangent of half the vertical field of view in degrees: 90 gives 1. The
// clamps keep the tangent finite and above zero, and the near plane in front of the camera, so
// that depths can be divided by.
ScenePerspective::ScenePerspective(Vector3 position, Quaternion rotation, float fieldOfView, float nearClip,
                                   float farClip, Vector2 screen)
    : position_(position),
      inverseRotation_(rotation.Inverse()),
      focal_(1 / std::tan(std::clamp(fieldOfView, 1e-3f, 179.0f) * std::numbers::pi_v<float> / 360)),
      nearClip_(std::max(nearClip, 1e-4f)),
      farClip_(farClip),
      screen_(screen) {}

ScenePerspective::ScenePerspective(const Camera& camera, Vector2 screen)
    : ScenePerspective(camera.GetGameObject().GetTransform().Position(), camera.GetGameObject().GetTransform().Rotation(),
                       camera.fieldOfView, camera.nearClip, camera.farClip, screen) {}

// Undoes the camera's position before its rotation; the resulting z is the depth used for cutting
// and sorting.
Vector3 ScenePerspective::ToView(Vector3 world) const { return inverseRotation_ * (world - position_); }

// Needs a depth other than zero. With a focal factor of 1 and a 1000 x 2000 screen, the view point
// (1, 1, 2) has x = 1 and y = 0.5 and lands at (1000, 500); y is negated because screen rows run
// down.
Vector2 ScenePerspective::ToScreen(Vector3 view) const {
    const float aspect = screen_.x / screen_.y;
    const float x = view.x * focal_ / (aspect * view.z), y = view.y * focal_ / view.z;
    return {(1 + x) * screen_.x / 2, (1 - y) * screen_.y / 2};
}

void DrawScene(DrawList& list) {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Vector2 layout = CurrentReferenceLayout();
    // Comes before the sprites so that they go over it; the renderer can take an opaque background
    // as its clearing colour.
    list.Add(DrawShape{Rect{0, 0, layout.x, layout.y}, 0, camera->backgroundColor});
    const ScenePerspective view(*camera, layout);

    std::vector<SceneQuad> quads;
    for (const SpriteRenderer* renderer : FindObjectsOfType<SpriteRenderer>()) {
        if (!renderer->IsActiveAndEnabled()) continue;
        std::array<Vector3, 4> corners;
        std::array<Vector2, 4> uvs;
        if (!QuadOf(*renderer, view, corners, uvs)) continue;
        SceneQuad quad{view.ToView(renderer->GetGameObject().GetTransform().Position()).z, renderer->sortingOrder, {}};
        AppendQuad(corners, uvs, renderer->color, view, quad.triangles.vertices);
        if (quad.triangles.vertices.empty()) continue;
        quad.triangles.texture = renderer->sprite->texture;
        quads.push_back(std::move(quad));
    }
    // The sorting order outranks depth, and within one order the farther sprite is drawn first.
    // Order 0 at depths 10 and 5 and order 1 at depth 20 are drawn as 10, 5, 20. Being stable, the
    // sort leaves full ties in the order the objects were found.
    std::stable_sort(quads.begin(), quads.end(), [](const SceneQuad& a, const SceneQuad& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth > b.depth;
    });
    for (SceneQuad& quad : quads) list.Add(std::move(quad.triangles));
}

}  // namespace engine
