#pragma once
// A sprite in the 3D scene: a flat textured quad centred on its object, lying in the object's
// x/y plane and seen from -z (a camera in front of it at smaller z). Its size in scene units is
// `size`, or the sprite's pixels divided by its pixels per unit when `size` is zero. Sprites are
// drawn far to near, then by `sortingOrder`. Registered as "SpriteRenderer" (fields "sprite",
// "color", "size", "pixelsPerUnit", "sortingOrder", "flipX"); main thread only.
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

#include <optional>

namespace engine {

class SpriteRenderer : public Component {
public:
    std::optional<Sprite> sprite;
    Color color{1, 1, 1, 1};
    Vector2 size;  // scene units; zero: from the sprite
    float pixelsPerUnit = 100;
    int sortingOrder = 0;
    bool flipX = false;

    // The quad's width and height in scene units.
    Vector2 WorldSize() const;
};

}  // namespace engine
