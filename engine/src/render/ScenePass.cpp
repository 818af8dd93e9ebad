#include "engine/render/ScenePass.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Corners whose depths differ by less than this fraction project affinely: one cell is exact.
constexpr float kFlatDepth = 1e-5f;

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
    if (size.x <= 0 || size.y <= 0 || texture.Width() <= 0 || texture.Height() <= 0) return false;
    const Transform& transform = renderer.GetGameObject().GetTransform();
    const float hx = size.x / 2, hy = size.y / 2;
    const Vector3 local[4] = {{-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}, {-hx, -hy, 0}};
    for (int i = 0; i < 4; ++i) corners[static_cast<std::size_t>(i)] = view.ToView(transform.TransformPoint(local[i]));

    // The sprite's rectangle is in texture pixels measured from the picture's lower-left corner.
    const Rect& rect = renderer.sprite->rect;
    const float w = static_cast<float>(texture.Width()), h = static_cast<float>(texture.Height());
    float u0 = rect.x / w, u1 = (rect.x + rect.width) / w;
    const float v0 = 1 - (rect.y + rect.height) / h, v1 = 1 - rect.y / h;
    if (renderer.flipX) std::swap(u0, u1);
    uvs = {Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u1, v1}, Vector2{u0, v1}};
    return true;
}

void AppendGrid(const std::array<Vector3, 4>& corners, const std::array<Vector2, 4>& uvs, Color color,
                const ScenePerspective& view, std::vector<DrawVertex>& out) {
    const auto [minDepth, maxDepth] = std::minmax({corners[0].z, corners[1].z, corners[2].z, corners[3].z});
    const int cells = maxDepth - minDepth <= kFlatDepth * std::max(std::abs(maxDepth), 1.0f) ? 1 : kSpriteGridCells;
    const int points = cells + 1;
    std::vector<Vector3> grid(static_cast<std::size_t>(points * points));
    std::vector<Vector2> uv(grid.size());
    for (int row = 0; row < points; ++row) {
        const float t = static_cast<float>(row) / static_cast<float>(cells);
        const Vector3 left = Lerp(corners[0], corners[3], t), right = Lerp(corners[1], corners[2], t);
        const Vector2 uvLeft = uvs[0] + (uvs[3] - uvs[0]) * t, uvRight = uvs[1] + (uvs[2] - uvs[1]) * t;
        for (int column = 0; column < points; ++column) {
            const float s = static_cast<float>(column) / static_cast<float>(cells);
            const std::size_t index = static_cast<std::size_t>(row * points + column);
            grid[index] = Lerp(left, right, s);
            uv[index] = uvLeft + (uvRight - uvLeft) * s;
        }
    }
    std::vector<Vector2> screen(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i)
        if (grid[i].z > 0) screen[i] = view.ToScreen(grid[i]);
    const auto vertex = [&](int row, int column) {
        const std::size_t index = static_cast<std::size_t>(row * points + column);
        return DrawVertex{screen[index], uv[index], color};
    };
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column) {
            const float depths[4] = {grid[static_cast<std::size_t>(row * points + column)].z,
                                     grid[static_cast<std::size_t>(row * points + column + 1)].z,
                                     grid[static_cast<std::size_t>((row + 1) * points + column + 1)].z,
                                     grid[static_cast<std::size_t>((row + 1) * points + column)].z};
            const float nearest = std::min({depths[0], depths[1], depths[2], depths[3]});
            if (nearest < view.NearClip() || nearest > view.FarClip()) continue;
            const DrawVertex a = vertex(row, column), b = vertex(row, column + 1), c = vertex(row + 1, column + 1),
                             d = vertex(row + 1, column);
            out.insert(out.end(), {a, b, c, a, c, d});
        }
}

}  // namespace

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

Vector3 ScenePerspective::ToView(Vector3 world) const { return inverseRotation_ * (world - position_); }

Vector2 ScenePerspective::ToScreen(Vector3 view) const {
    const float aspect = screen_.x / screen_.y;
    const float x = view.x * focal_ / (aspect * view.z), y = view.y * focal_ / view.z;
    return {(1 + x) * screen_.x / 2, (1 - y) * screen_.y / 2};
}

void DrawScene(DrawList& list) {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    list.Add(DrawShape{Rect{0, 0, kReferenceSize.x, kReferenceSize.y}, 0, camera->backgroundColor});
    const ScenePerspective view(*camera);

    std::vector<SceneQuad> quads;
    for (const SpriteRenderer* renderer : FindObjectsOfType<SpriteRenderer>()) {
        if (!renderer->IsActiveAndEnabled()) continue;
        std::array<Vector3, 4> corners;
        std::array<Vector2, 4> uvs;
        if (!QuadOf(*renderer, view, corners, uvs)) continue;
        SceneQuad quad{view.ToView(renderer->GetGameObject().GetTransform().Position()).z, renderer->sortingOrder, {}};
        AppendGrid(corners, uvs, renderer->color, view, quad.triangles.vertices);
        if (quad.triangles.vertices.empty()) continue;
        quad.triangles.texture = renderer->sprite->texture;
        quads.push_back(std::move(quad));
    }
    std::stable_sort(quads.begin(), quads.end(), [](const SceneQuad& a, const SceneQuad& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sortingOrder < b.sortingOrder;
    });
    for (SceneQuad& quad : quads) list.Add(std::move(quad.triangles));
}

}  // namespace engine
