#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "render/ShapeMesh.h"
#include "render/TextCache.h"
#include "render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Sweeping the caches walks them whole; every so many frames is enough.
constexpr std::uint64_t kSweepInterval = 30;

std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color color) { return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}; }

SDL_Rect ToPixels(Rect rect) {
    const int x0 = static_cast<int>(std::lround(rect.x)), y0 = static_cast<int>(std::lround(rect.y));
    const int x1 = static_cast<int>(std::lround(rect.x + rect.width)), y1 = static_cast<int>(std::lround(rect.y + rect.height));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

bool Overlaps(const SDL_Rect& clip, float x0, float y0, float x1, float y1) {
    return clip.w > 0 && clip.h > 0 && x1 > static_cast<float>(clip.x) && y1 > static_cast<float>(clip.y) &&
           x0 < static_cast<float>(clip.x + clip.w) && y0 < static_cast<float>(clip.y + clip.h);
}

LineAlign Horizontal(TextAnchor anchor) { return static_cast<LineAlign>(static_cast<int>(anchor) % 3); }
int Vertical(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }  // 0 upper, 1 middle, 2 lower

}  // namespace

struct Renderer::State {
    SDL_Renderer* sdl;
    FontLibrary fonts;
    TextureCache textures;
    TextCache texts;
    std::uint64_t frame = 0;
    Letterbox box;
    std::vector<SDL_Rect> clips;
    std::vector<SDL_Vertex> vertices;
    std::vector<Vector2> points;
    Stats stats;
    std::uint64_t textsBefore = 0, uploadsBefore = 0;

    State(SDL_Renderer* target, const FontFiles& files)
        : sdl(target), fonts(files), textures(target), texts(target, fonts) {}

    const SDL_Rect& Clip() const { return clips.back(); }
    void ApplyClip() { SDL_RenderSetClipRect(sdl, &clips.back()); }

    void operator()(const DrawTriangles& command) {
        const std::size_t count = command.vertices.size() - command.vertices.size() % 3;
        vertices.resize(count);
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        bool opaqueColours = true;
        for (std::size_t i = 0; i < count; ++i) {
            const DrawVertex& source = command.vertices[i];
            const Vector2 p = box.ToTarget(source.position);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            const SDL_Color colour = ToSdl(source.color);
            opaqueColours = opaqueColours && colour.a == 255;
            vertices[i] = SDL_Vertex{{p.x, p.y}, colour, {source.uv.x, source.uv.y}};
        }
        if (count == 0 || !Overlaps(Clip(), x0, y0, x1, y1)) {
            ++stats.culled;
            return;
        }
        SDL_Texture* texture = nullptr;
        if (command.texture) {
            const UploadedTexture uploaded = textures.Get(command.texture, frame);
            if (!uploaded.texture) {
                ++stats.culled;
                return;
            }
            texture = uploaded.texture;
            // Opaque pictures need no blending, which the software renderer does per pixel.
            SDL_SetTextureBlendMode(texture, uploaded.opaque && opaqueColours ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(sdl, texture, vertices.data(), static_cast<int>(count), nullptr, 0);
        ++stats.drawn;
    }

    void operator()(const DrawShape& command) {
        const SDL_Color colour = ToSdl(command.color);
        const Rect rect = box.ToTarget(command.rect);
        if (colour.a == 0 || !Overlaps(Clip(), rect.x, rect.y, rect.x + rect.width, rect.y + rect.height)) {
            ++stats.culled;
            return;
        }
        points.clear();
        AppendRoundedRect(rect, command.radius * box.scale, points);
        vertices.resize(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) vertices[i] = SDL_Vertex{{points[i].x, points[i].y}, colour, {0, 0}};
        SDL_SetRenderDrawBlendMode(sdl, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(sdl, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
        ++stats.drawn;
    }

    void operator()(const DrawText& command) {
        const SDL_Color colour = ToSdl(command.color);
        const int pixelSize = static_cast<int>(std::lround(command.fontSize * box.scale));
        if (command.text.empty() || colour.a == 0 || pixelSize < 1) {
            ++stats.culled;
            return;
        }
        const Rect rect = box.ToTarget(command.rect);
        TextStyle style;
        style.pixelSize = pixelSize;
        style.weight = command.bold ? FontWeight::Bold : FontWeight::Regular;
        if (command.wrap) style.wrapWidth = std::max(static_cast<int>(std::floor(rect.width)), 1);
        style.align = Horizontal(command.alignment);
        TextBlock& block = texts.Get(command.text, style, frame);
        if (block.width == 0) {
            ++stats.culled;
            return;
        }
        const float freeX = rect.width - static_cast<float>(block.width);
        const float freeY = rect.height - static_cast<float>(block.height);
        const float x = rect.x + (style.align == LineAlign::Left ? 0 : style.align == LineAlign::Center ? freeX / 2 : freeX);
        const int row = Vertical(command.alignment);
        const float y = rect.y + (row == 0 ? 0 : row == 1 ? freeY / 2 : freeY);
        // Whole pixels keep the glyphs as sharp as they were rendered.
        const SDL_Rect target{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), block.width, block.height};
        if (!Overlaps(Clip(), static_cast<float>(target.x), static_cast<float>(target.y),
                      static_cast<float>(target.x + target.w), static_cast<float>(target.y + target.h))) {
            ++stats.culled;
            return;
        }
        SDL_Texture* picture = texts.Picture(block, style);
        if (!picture) {
            ++stats.culled;
            return;
        }
        SDL_SetTextureColorMod(picture, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(picture, colour.a);
        SDL_RenderCopy(sdl, picture, nullptr, &target);
        ++stats.drawn;
    }

    void operator()(const DrawPushClip& command) {
        SDL_Rect inner = ToPixels(box.ToTarget(command.rect));
        SDL_Rect clipped{};
        if (!SDL_IntersectRect(&inner, &Clip(), &clipped)) clipped = SDL_Rect{Clip().x, Clip().y, 0, 0};
        clips.push_back(clipped);
        ApplyClip();
    }

    void operator()(const DrawPopClip&) {
        // The layout's own area is never popped; an extra pop is the list's mistake, not fatal.
        if (clips.size() <= 1) return;
        clips.pop_back();
        ApplyClip();
    }

    Letterbox OutputLetterbox() const {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(sdl, &width, &height);
        return Letterbox::Fit(width, height);
    }
};

Renderer::Renderer(SDL_Renderer* target, const FontFiles& fonts) : state_(std::make_unique<State>(target, fonts)) {}

Renderer::~Renderer() = default;

void Renderer::Draw(const DrawList& list) {
    State& s = *state_;
    ++s.frame;
    s.stats = Stats{};
    s.box = s.OutputLetterbox();
    SDL_RenderSetClipRect(s.sdl, nullptr);
    SDL_SetRenderDrawColor(s.sdl, 0, 0, 0, 255);
    SDL_RenderClear(s.sdl);
    s.clips.assign(1, ToPixels(s.box.Area()));
    s.ApplyClip();
    for (const DrawCommand& command : list.Commands()) std::visit(s, command);
    SDL_RenderSetClipRect(s.sdl, nullptr);
    if (s.frame % kSweepInterval == 0 && s.frame > kKeepFrames) {
        s.textures.Sweep(s.frame - kKeepFrames);
        s.texts.Sweep(s.frame - kKeepFrames);
    }
    s.stats.textsRendered = static_cast<int>(s.texts.Rendered() - s.textsBefore);
    s.stats.texturesUploaded = static_cast<int>(s.textures.Uploads() - s.uploadsBefore);
    s.textsBefore = s.texts.Rendered();
    s.uploadsBefore = s.textures.Uploads();
    s.stats.cachedTexts = s.texts.Size();
    s.stats.cachedTextures = s.textures.Size();
}

Letterbox Renderer::CurrentLetterbox() const { return state_->OutputLetterbox(); }
const Renderer::Stats& Renderer::LastFrame() const { return state_->stats; }
FontLibrary& Renderer::Fonts() { return state_->fonts; }

}  // namespace engine
