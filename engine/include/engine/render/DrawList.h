#pragma once
// What one frame draws, in order, as plain data: the UI pass and the scene pass append to it,
// the host's renderer executes it. Positions are in the reference layout's pixels (800 x 1280 in
// portrait), origin at the top-left corner, y growing downwards; the renderer scales the whole
// list to its target. Later commands draw over earlier ones.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <array>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct DrawVertex {
    Vector2 position;
    Vector2 uv;         // texture coordinates 0..1, (0, 0) the picture's top-left corner
    Color color;        // multiplies the texture (or is the colour when there is none)
    // 1 / the vertex's depth in front of the camera, for texture coordinates that follow the
    // perspective across a triangle (only ratios within a triangle matter); 1 for flat shapes.
    float inverseDepth = 1;
};

// Triangles, three vertices each; textured when `texture` is set.
struct DrawTriangles {
    std::vector<DrawVertex> vertices;
    std::shared_ptr<const Texture> texture;
};

// A filled shape: a rectangle with corners rounded by `radius` (0: square corners; half the
// shorter side: a capsule, or a circle in a square), turned about its centre by `angle`
// radians (clockwise on the screen; 0 keeps it axis-aligned).
struct DrawShape {
    Rect rect;
    float radius = 0;
    Color color;
    float angle = 0;
};

enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// UTF-8 text laid out inside `rect`: wrapped at spaces (a word wider than the line alone is
// cut between characters) when `wrap` is set, otherwise one line per "\n"; aligned by
// `alignment`; clipped to `rect` only by the clip stack. A text turned by `quarterTurns`
// quarter turns clockwise (in a panel turned to lie on its side) is laid out upright in `rect`
// with its sides swapped, then turned to fill `rect`.
struct DrawText {
    std::string text;
    Rect rect;
    float fontSize = 14;
    bool bold = false;
    bool wrap = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color;
    std::uint8_t quarterTurns = 0;  // 0..3
};

// Restricts the following commands to `rect` intersected with the current clip, until the
// matching DrawPopClip.
struct DrawPushClip {
    Rect rect;
};
struct DrawPopClip {};

using DrawCommand = std::variant<DrawTriangles, DrawShape, DrawText, DrawPushClip, DrawPopClip>;

class DrawList {
public:
    // A quad from its corners in order top-left, top-right, bottom-right, bottom-left, with the
    // texture's `uv` rectangle (x, y = top-left, in 0..1) spread over it.
    void AddQuad(const std::array<Vector2, 4>& corners, std::shared_ptr<const Texture> texture, Rect uv, Color color);
    void Add(DrawCommand command);
    void PushClip(Rect rect);
    void PopClip();

    const std::vector<DrawCommand>& Commands() const { return commands_; }
    bool Empty() const { return commands_.empty(); }
    void Clear() { commands_.clear(); }

    // A digest of everything the list draws: its commands with their values, the textures they
    // use and those textures' versions. Two lists with the same fingerprint draw the same pixels
    // on a canvas of the same size, so a frame whose list has the last drawn frame's fingerprint
    // need not be drawn again. Cheap next to drawing: a pass over the list's bytes.
    std::uint64_t Fingerprint() const;

private:
    std::vector<DrawCommand> commands_;
};

}  // namespace engine
