/*
 * Turns an image file into a sprite that covers the whole picture. LoadNewSprite chains
 * LoadTexture and NewSprite, and a null texture passes through as a null sprite.
 */
#include "assets/SpriteFiles.h"

#include "engine/core/AtomicFile.h"
#include "engine/render/Texture.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace {

std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Failing to open throws, unlike the null that LoadTexture returns for a missing file.
    if (!in) throw engine::FileError("cannot read " + file.string() + ": " + std::strerror(errno));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

namespace SpriteFiles {

std::shared_ptr<engine::Texture> LoadTexture(const std::string& filePath) {
    std::error_code error;
    // The error_code overload reports failure as false instead of throwing, so a missing path or a
    // directory ends as null.
    if (!std::filesystem::is_regular_file(filePath, error)) return nullptr;
    const std::vector<std::uint8_t> bytes = ReadAllBytes(filePath);
    auto texture = std::make_shared<engine::Texture>(2, 2);
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

std::shared_ptr<engine::Sprite> NewSprite(std::shared_ptr<const engine::Texture> texture, float pixelsPerUnit,
                                          engine::SpriteMeshType spriteType) {
    if (!texture) return nullptr;
    // Measured before the texture is moved into the sprite below, which leaves the pointer null; a
    // 256 by 128 texture gives {0, 0, 256, 128}.
    const engine::Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return std::make_shared<engine::Sprite>(engine::Sprite{std::move(texture), whole, {0, 0}, pixelsPerUnit, spriteType});
}

std::shared_ptr<engine::Sprite> LoadNewSprite(const std::string& filePath, float pixelsPerUnit,
                                              engine::SpriteMeshType spriteType) {
    return NewSprite(LoadTexture(filePath), pixelsPerUnit, spriteType);
}

}  // namespace SpriteFiles
