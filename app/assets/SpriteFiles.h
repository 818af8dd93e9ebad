#pragma once
// Pictures from files on the device (thumbnails, downloaded images) turned into textures and
// sprites, outside the bundles.
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace SpriteFiles {

// The PNG or JPEG picture in the file; none when there is no such file or it is no such
// picture. Throws engine::FileError when an existing file cannot be read.
std::shared_ptr<engine::Texture> LoadTexture(const std::string& filePath);
// A sprite over the whole texture, pivot at its lower-left corner; none for no texture.
std::shared_ptr<engine::Sprite> NewSprite(std::shared_ptr<const engine::Texture> texture, float pixelsPerUnit,
                                          engine::SpriteMeshType spriteType);
// A sprite over the whole picture of the file; none when LoadTexture gives none.
std::shared_ptr<engine::Sprite> LoadNewSprite(const std::string& filePath, float pixelsPerUnit,
                                              engine::SpriteMeshType spriteType);

}  // namespace SpriteFiles
