#include "engine/render/DrawList.h"

namespace engine {

void DrawList::AddQuad(const std::array<Vector2, 4>& corners, std::shared_ptr<const Texture> texture, Rect uv,
                       Color color) {
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height},
                            {uv.x, uv.y + uv.height}};
    DrawTriangles triangles;
    triangles.texture = std::move(texture);
    for (int index : {0, 1, 2, 0, 2, 3}) triangles.vertices.push_back({corners[index], uvs[index], color});
    Add(std::move(triangles));
}

// Out of line: inlined into callers, GCC 12 warns, wrongly, of overlapping copies (-Wrestrict)
// when the list grows and moves its texts.
void DrawList::Add(DrawCommand command) { commands_.push_back(std::move(command)); }

// Built in place: GCC 12 warns, wrongly, of uninitialised variant storage when a small command
// is made and then moved into the list.
void DrawList::PushClip(Rect rect) { commands_.emplace_back(std::in_place_type<DrawPushClip>, DrawPushClip{rect}); }
void DrawList::PopClip() { commands_.emplace_back(std::in_place_type<DrawPopClip>); }

}  // namespace engine
