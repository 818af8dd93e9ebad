// VxFunction: pictures from files.
#include "persist/VxFunction.h"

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
    // Binary mode prevents line-ending translation, which would corrupt picture data.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw engine::FileError("cannot read " + file.string() + ": " + std::strerror(errno));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Gives null when the path is not a regular file or the picture cannot be decoded, but a file that
// exists and cannot be opened throws FileError from ReadAllBytes.
std::shared_ptr<engine::Texture> VxFunction::LoadTexture(const std::string& FilePath) {
    std::error_code error;
    // The error_code form reports a failed lookup as false instead of throwing, so such a path
    // also gives null.
    if (!std::filesystem::is_regular_file(FilePath, error)) return nullptr;
    const std::vector<std::uint8_t> bytes = ReadAllBytes(FilePath);
    auto texture = std::make_shared<engine::Texture>(2, 2);
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

std::shared_ptr<engine::Sprite> VxFunction::LoadNewSprite(const std::string& FilePath, float PixelsPerUnit,
                                                          engine::SpriteMeshType spriteType) {
    std::shared_ptr<engine::Texture> texture = LoadTexture(FilePath);
    if (!texture) return nullptr;
    // The size must be taken here, because the next statement moves the texture pointer into the
    // sprite and leaves this one empty.
    const engine::Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return std::make_shared<engine::Sprite>(engine::Sprite{std::move(texture), whole, {0, 0}, PixelsPerUnit, spriteType});
}
