/*
 * Get compares an entry's owner and version with the texture and calls Make when the copy is
 * missing or stale; Sweep frees old entries. A returned image points into its entry's pixels, so
 * it must not be used after that copy is remade or swept.
 */
#include "render/TextureCache.h"

#include "engine/core/Log.h"

namespace engine {

TextureImage TextureCache::Get(const std::shared_ptr<const Texture>& texture, std::uint64_t frame) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {};
    // A new entry has no owner, so it also takes the reset path below.
    Entry& entry = entries_[texture.get()];
    // Another texture at the address of one that is gone starts afresh.
    if (entry.owner.lock() != texture) {
        entry = Entry{};
        entry.owner = texture;
    }
    entry.lastUsed = frame;
    if (!entry.made || entry.version != texture->Version()) Make(*texture, entry);
    return entry.image;
}

void TextureCache::Make(const Texture& source, Entry& entry) {
    // Recorded before the size check, so an unusable version is not tried and logged again at each
    // draw.
    entry.made = true;
    entry.version = source.Version();
    entry.image = {};
    const int width = source.Width(), height = source.Height();
    const std::vector<std::uint8_t>& rgba = source.Pixels();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (rgba.size() < count * 4) {
        log::Warning("The picture \"{0}\" cannot be drawn: it has fewer pixels than its size {1} x {2}", source.Name(),
                     width, height);
        return;
    }
    entry.pixels.resize(count);
    bool opaque = true;
    // Video and camera pictures are copied every frame: opaque pixels (most) only change order.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = rgba.data() + i * 4;
        if (p[3] == 255) {
            // R 0x11, G 0x22, B 0x33 become 0xFF112233.
            entry.pixels[i] = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        } else {
            entry.pixels[i] = Premultiply(p[0], p[1], p[2], p[3]);
            // A single pixel that is not fully opaque decides this for the whole image.
            opaque = false;
        }
    }
    entry.image = {width, height, entry.pixels.data(), opaque};
    ++uploads_;
}

void TextureCache::Sweep(std::uint64_t oldestFrame) {
    std::erase_if(entries_, [oldestFrame](const auto& item) {
        return item.second.owner.expired() || item.second.lastUsed < oldestFrame;
    });
}

}  // namespace engine
