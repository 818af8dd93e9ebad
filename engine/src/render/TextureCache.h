#pragma once
// The renderer's copies of textures, keyed by the texture object. A copy is made on first use,
// made again when the texture's Version() changes, and freed when its texture is gone or it has
// not been drawn for a while. Main thread only.
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct UploadedTexture {
    SDL_Texture* texture = nullptr;
    bool opaque = false;  // every pixel has full alpha
};

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The copy of `texture` for drawing in `frame`; none for an empty texture (or when the
    // renderer refuses it, logged once per texture version).
    UploadedTexture Get(const std::shared_ptr<const Texture>& texture, std::uint64_t frame);
    // Frees the copies whose texture is gone or which were last drawn before `oldestFrame`.
    void Sweep(std::uint64_t oldestFrame);

    std::size_t Size() const { return entries_.size(); }
    // Copies made so far (first uploads and re-uploads).
    std::uint64_t Uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<const Texture> owner;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        bool opaque = false;
        bool failed = false;
        std::uint64_t lastUsed = 0;
    };
    bool Upload(const Texture& source, Entry& entry);
    static void Free(Entry& entry);

    SDL_Renderer* renderer_;
    std::unordered_map<const Texture*, Entry> entries_;
    std::uint64_t uploads_ = 0;
};

}  // namespace engine
