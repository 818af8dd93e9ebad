#pragma once
// A texture shown in its object's rectangle as it is (a camera picture, a video frame): the
// part `uvRect` of it (0..1, x, y = its top-left corner), tinted by `color`. Without a texture
// the rectangle is filled with `color`. Registered as "RawImage" (fields "texture", "uvRect" and
// Graphic's); main thread only.
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<const Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
