#pragma once
// A part of a texture drawn as an image: which rectangle of the texture, the pivot as a
// fraction of that rectangle ((0, 0) is its lower-left corner), how many texture pixels make
// one unit of the scene, and how its mesh is made.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>

namespace engine {

enum class SpriteMeshType {
    FullRect,  // one quad over the whole rectangle
    Tight,     // a mesh that follows the picture's opaque outline
};

struct Sprite {
    std::shared_ptr<const Texture> texture;
    Rect rect;  // in texture pixels
    Vector2 pivot;
    float pixelsPerUnit = 100;
    SpriteMeshType meshType = SpriteMeshType::Tight;
};

}  // namespace engine
