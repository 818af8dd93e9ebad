/*
 * Registers the component's fields by name with the type registry and works out the size a sprite
 * covers in the world.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/assets/AssetFields.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const ComponentRegistration<SpriteRenderer> kSpriteRenderer("SpriteRenderer", [](TypeBuilder<SpriteRenderer>& type) {
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("flipX", &SpriteRenderer::flipX);
});

}  // namespace

Vector2 SpriteRenderer::WorldSize() const {
    // One non-zero axis is enough for the explicit size to win, so (2, 0) is returned as it
    // stands.
    if (size.x != 0 || size.y != 0) return size;
    if (!sprite || pixelsPerUnit <= 0) return {};
    return Vector2{sprite->rect.width, sprite->rect.height} / pixelsPerUnit;
}

}  // namespace engine
