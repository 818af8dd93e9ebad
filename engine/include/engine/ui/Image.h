#pragma once
// A picture or a plain shape in its object's rectangle: the sprite tinted by `color`, or a shape
// of that colour when there is no sprite. Filled images draw only `fillAmount` of it, from the
// left (progress bars). Registered as "Image" (fields "sprite", "type", "fillAmount", "shape",
// "cornerRadius" and Graphic's); main thread only.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <optional>

namespace engine {

class Image : public Graphic {
public:
    enum class Type : int { Simple = 0, Filled = 1 };
    enum class Shape : int { Rectangle = 0, RoundedRectangle = 1, Circle = 2 };

    std::optional<Sprite> sprite;
    Type type = Type::Simple;
    float fillAmount = 1;  // 0..1, for Filled
    Shape shape = Shape::Rectangle;  // without a sprite
    float cornerRadius = 0;  // reference pixels, for RoundedRectangle
};

}  // namespace engine
