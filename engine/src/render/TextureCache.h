#pragma once
// The renderer's copies of textures, keyed by the texture object: the pixels premultiplied and
// in the canvas's word layout, made on first use, made again when the texture's Version()
// changes, and freed when the texture is gone or has not been drawn for a while. Main thread
// only.
#include "engine/render/Texture.h"
#include "render/Rasterizer.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class TextureCache {
public:
    // The copy of `texture` for drawing in `frame`; none (null pixels) for an empty texture or
    // one whose pixels do not match its size (logged once per version).
    TextureImage Get(const std::shared_ptr<const Texture>& texture, std::uint64_t frame);
    // Frees the copies whose texture is gone or which were last drawn before `oldestFrame`.
    void Sweep(std::uint64_t oldestFrame);

    std::size_t Size() const { return entries_.size(); }
    // Copies made so far (first copies and new versions).
    std::uint64_t Uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<const Texture> owner;
        std::uint64_t version = 0;
        bool made = false;  // `image` is of `version` (empty when that version cannot be drawn)
        std::vector<std::uint32_t> pixels;
        TextureImage image;
        std::uint64_t lastUsed = 0;
    };
    void Make(const Texture& source, Entry& entry);

    std::unordered_map<const Texture*, Entry> entries_;
    std::uint64_t uploads_ = 0;
};

}  // namespace engine
