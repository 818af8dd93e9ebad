#include "render/TextCache.h"

#include "engine/core/Log.h"
#include "render/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Adds `line` (any 32-bit format with alpha) to the block at (x, y): the block's alpha becomes
// the larger coverage, its colour stays white.
void AddCoverage(SDL_Surface& block, SDL_Surface& line, int x, int y) {
    Surface converted;
    SDL_Surface* source = &line;
    if (line.format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(&line, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return;
        source = converted.get();
    }
    for (int row = 0; row < source->h && y + row < block.h; ++row) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(source->pixels) +
                                                                  static_cast<std::ptrdiff_t>(row) * source->pitch);
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(block.pixels) +
                                                    static_cast<std::ptrdiff_t>(y + row) * block.pitch) + x;
        const int width = std::min(source->w, block.w - x);
        for (int column = 0; column < width; ++column) {
            const std::uint32_t alpha = std::max(from[column] >> 24, to[column] >> 24);
            to[column] = (alpha << 24) | 0x00FFFFFFu;
        }
    }
}

}  // namespace

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        if (entry.block.texture) SDL_DestroyTexture(entry.block.texture);
}

std::size_t TextCache::Hash::Of(std::string_view text, const TextStyle& style) {
    std::size_t hash = std::hash<std::string_view>()(text);
    const auto mix = [&hash](std::size_t value) { hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2); };
    mix(static_cast<std::size_t>(style.pixelSize));
    mix(static_cast<std::size_t>(style.weight));
    mix(style.wrapWidth ? static_cast<std::size_t>(*style.wrapWidth) + 1 : 0);
    mix(static_cast<std::size_t>(style.align));
    return hash;
}

TextBlock& TextCache::Get(std::string_view text, const TextStyle& style, std::uint64_t frame) {
    auto it = entries_.find(KeyView{text, style});
    if (it == entries_.end()) it = entries_.emplace(Key{std::string(text), style}, Entry{Layout(text, style)}).first;
    it->second.lastUsed = frame;
    return it->second.block;
}

void TextCache::Sweep(std::uint64_t oldestFrame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed < oldestFrame) {
            if (it->second.block.texture) SDL_DestroyTexture(it->second.block.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

TextBlock TextCache::Layout(std::string_view text, const TextStyle& style) {
    TTF_Font* font = fonts_.Get(style.pixelSize, style.weight);
    std::string piece;
    const MeasureText measure = [font, &piece](std::string_view part) {
        piece.assign(part);
        int width = 0, height = 0;
        TTF_SizeUTF8(font, piece.c_str(), &width, &height);
        return width;
    };
    TextBlock block;
    block.lines = BreakLines(text, style.wrapWidth, measure);
    for (const std::string& line : block.lines)
        if (!line.empty()) block.width = std::max(block.width, measure(line));
    if (block.width > 0)
        block.height = TTF_FontLineSkip(font) * static_cast<int>(block.lines.size() - 1) + TTF_FontHeight(font);
    return block;
}

SDL_Texture* TextCache::Picture(TextBlock& block, const TextStyle& style) {
    if (block.rendered || block.width == 0) return block.texture;
    block.rendered = true;
    ++rendered_;
    TTF_Font* font = fonts_.Get(style.pixelSize, style.weight);
    const Surface picture(SDL_CreateRGBSurfaceWithFormat(0, block.width, block.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!picture) return nullptr;
    SDL_FillRect(picture.get(), nullptr, 0x00FFFFFFu);
    const int lineSkip = TTF_FontLineSkip(font);
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        if (block.lines[i].empty()) continue;
        const Surface line(TTF_RenderUTF8_Blended(font, block.lines[i].c_str(), SDL_Color{255, 255, 255, 255}));
        if (!line) {
            log::Warning("The text \"{0}\" cannot be drawn: {1}", block.lines[i], TTF_GetError());
            continue;
        }
        const int free = std::max(block.width - line->w, 0);
        const int x = style.align == LineAlign::Left ? 0 : style.align == LineAlign::Center ? free / 2 : free;
        AddCoverage(*picture, *line, x, lineSkip * static_cast<int>(i));
    }
    block.texture = SDL_CreateTextureFromSurface(renderer_, picture.get());
    if (!block.texture) {
        log::Warning("A text of {0} lines cannot be drawn: {1}", block.lines.size(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
    return block.texture;
}

}  // namespace engine
