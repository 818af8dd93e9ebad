#include "render/TextureCache.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <vector>

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) Free(entry);
}

void TextureCache::Free(Entry& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
}

UploadedTexture TextureCache::Get(const std::shared_ptr<const Texture>& texture, std::uint64_t frame) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {};
    Entry& entry = entries_[texture.get()];
    // Another texture at the address of one that is gone starts afresh.
    if (entry.owner.lock() != texture) {
        Free(entry);
        entry = Entry{texture};
    } else if (entry.version != texture->Version()) {
        entry.failed = false;
    }
    entry.lastUsed = frame;
    if (entry.failed) return {};
    if (!entry.texture || entry.version != texture->Version()) {
        if (!Upload(*texture, entry)) {
            entry.failed = true;
            entry.version = texture->Version();
            return {};
        }
    }
    return {entry.texture, entry.opaque};
}

bool TextureCache::Upload(const Texture& source, Entry& entry) {
    const int width = source.Width(), height = source.Height();
    const std::vector<std::uint8_t>& rgba = source.Pixels();
    if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        log::Warning("The picture \"{0}\" cannot be drawn: it has fewer pixels than its size {1} x {2}", source.Name(),
                     width, height);
        return false;
    }
    if (entry.texture && (entry.width != width || entry.height != height)) Free(entry);
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!entry.texture) {
            log::Warning("The picture \"{0}\" ({1} x {2}) cannot be drawn: {3}", source.Name(), width, height, SDL_GetError());
            return false;
        }
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        entry.width = width;
        entry.height = height;
    }
    // The renderer's own layout (A, R, G, B in a 32-bit word) draws without converting per frame.
    std::vector<std::uint8_t> argb(rgba.size());
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                      width * 4);
    SDL_UpdateTexture(entry.texture, nullptr, argb.data(), width * 4);
    entry.opaque = true;
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) {
            entry.opaque = false;
            break;
        }
    entry.version = source.Version();
    ++uploads_;
    return true;
}

void TextureCache::Sweep(std::uint64_t oldestFrame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired() || it->second.lastUsed < oldestFrame) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
