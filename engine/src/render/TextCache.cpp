/*
 * Caches texts in two steps, so that one which never reaches the screen costs only its measuring.
 * Get lays a text out under its content and style, and Coverage renders the mask the first time it
 * is asked for and keeps it in the block. The mask holds coverage without colour, so one entry
 * serves a text in any colour. Blocks and mask pointers handed out last only until Sweep erases
 * their entry, which it decides by the frame Get last stored.
 */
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

// Adds the coverage of `line` (32-bit pixels with alpha, as SDL_ttf renders) to the block's mask
// at (x, y), keeping the larger coverage where lines touch.
void AddCoverage(TextBlock& block, SDL_Surface& line, int x, int y) {
    Surface converted;
    SDL_Surface* source = &line;
    // The shift below takes alpha from the top byte of each word, which holds only for this
    // format.
    if (line.format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(&line, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return;
        source = converted.get();
    }
    for (int row = 0; row < source->h && y + row < block.height; ++row) {
        // Rows are stepped in bytes, since the pitch may be larger than four times the width.
        const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(source->pixels) +
                                                                  static_cast<std::ptrdiff_t>(row) * source->pitch);
        std::uint8_t* to = block.coverage.data() + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(block.width) +
                           static_cast<std::size_t>(x);
        // Cut at the block's right edge, or a wider line would run on into the next row of the
        // mask.
        const int width = std::min(source->w, block.width - x);
        for (int column = 0; column < width; ++column)
            to[column] = std::max(to[column], static_cast<std::uint8_t>(from[column] >> 24));
    }
}

// A width x height mask turned clockwise by `turns` quarter turns.
std::vector<std::uint8_t> Turned(const std::vector<std::uint8_t>& mask, int width, int height, int turns) {
    // For one or three turns the result is `height` wide and `width` high. In a 3 x 2 mask turned
    // once, the top-left byte goes to index 0 * 2 + (2 - 1 - 0) = 1, the top-right of a 2 x 3
    // mask.
    std::vector<std::uint8_t> out(mask.size());
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    for (std::size_t row = 0; row < h; ++row)
        for (std::size_t column = 0; column < w; ++column) {
            const std::uint8_t value = mask[row * w + column];
            switch (turns) {
                case 1: out[column * h + (h - 1 - row)] = value; break;
                case 2: out[(h - 1 - row) * w + (w - 1 - column)] = value; break;
                default: out[(w - 1 - column) * h + row] = value; break;
            }
        }
    return out;
}

}  // namespace

std::size_t TextCache::Hash::Of(std::string_view text, const TextStyle& style) {
    std::size_t hash = std::hash<std::string_view>()(text);
    const auto mix = [&hash](std::size_t value) { hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2); };
    mix(static_cast<std::size_t>(style.pixelSize));
    mix(static_cast<std::size_t>(style.weight));
    // The added 1 keeps a wrap width of 0 apart from no wrapping.
    mix(style.wrapWidth ? static_cast<std::size_t>(*style.wrapWidth) + 1 : 0);
    mix(static_cast<std::size_t>(style.align));
    mix(static_cast<std::size_t>(style.quarterTurns));
    return hash;
}

TextBlock& TextCache::Get(std::string_view text, const TextStyle& style, std::uint64_t frame) {
    // Looked up through a view, so that a hit copies no text; the string is built only for a new
    // entry.
    auto it = entries_.find(KeyView{text, style});
    if (it == entries_.end()) it = entries_.emplace(Key{std::string(text), style}, Entry{LayOutText(fonts_, text, style)}).first;
    // Set for new entries as well as found ones, so that a sweep spares what the current frame
    // uses.
    it->second.lastUsed = frame;
    return it->second.block;
}

void TextCache::Sweep(std::uint64_t oldestFrame) {
    // An entry last used in `oldestFrame` itself stays: with 100, frame 99 goes and 100 is kept.
    std::erase_if(entries_, [oldestFrame](const auto& item) { return item.second.lastUsed < oldestFrame; });
}

TextBlock LayOutText(FontLibrary& fonts, std::string_view text, const TextStyle& style) {
    TTF_Font* font = fonts.Get(style.pixelSize, style.weight);
    // SDL_ttf wants a terminated string, which a view does not promise; the one buffer is reused
    // across the measurements.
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
    // Every line but the last takes the line skip, the last its full height: three lines with a
    // skip of 20 and a height of 24 make 64. Blank lines count too, and a positive width means
    // there is at least one line.
    if (block.width > 0)
        block.height = TTF_FontLineSkip(font) * static_cast<int>(block.lines.size() - 1) + TTF_FontHeight(font);
    return block;
}

// `style` has to be the one the block was laid out with, as font size, alignment and turns are
// read from it again. A block without width gives null.
const std::uint8_t* TextCache::Coverage(TextBlock& block, const TextStyle& style) {
    if (block.width == 0) return nullptr;
    if (block.rendered) return block.coverage.data();
    // Set before the work, so that a line which fails is not tried and logged again each frame.
    block.rendered = true;
    ++rendered_;
    TTF_Font* font = fonts_.Get(style.pixelSize, style.weight);
    block.coverage.assign(static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height), 0);
    const int lineSkip = TTF_FontLineSkip(font);
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        if (block.lines[i].empty()) continue;
        // Opaque white makes the alpha pure coverage; the text's colour is applied when the mask
        // is drawn.
        const Surface line(TTF_RenderUTF8_Blended(font, block.lines[i].c_str(), SDL_Color{255, 255, 255, 255}));
        if (!line) {
            log::Warning("The text \"{0}\" cannot be drawn: {1}", block.lines[i], TTF_GetError());
            continue;
        }
        // Never negative, even if a line renders wider than it measured. A line of 60 in a block
        // of 100 leaves 40 free: x is 20 centred and 40 aligned right.
        const int free = std::max(block.width - line->w, 0);
        const int x = style.align == LineAlign::Left ? 0 : style.align == LineAlign::Center ? free / 2 : free;
        AddCoverage(block, *line, x, lineSkip * static_cast<int>(i));
    }
    // Only the mask is turned. The block keeps its unturned width and height, so the caller swaps
    // them for one or three turns.
    if (const int turns = style.quarterTurns % 4; turns != 0)
        block.coverage = Turned(block.coverage, block.width, block.height, turns);
    return block.coverage.data();
}

}  // namespace engine
