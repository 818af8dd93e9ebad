#pragma once
// Texts laid out and rendered once and drawn from then on: the lines of a text at a pixel size,
// weight, wrap width and horizontal alignment become one mask of the glyphs' coverage (drawn in
// the text's colour). The layout (and so the block's size) is known before the
// picture is made, so a text outside the clip is never rendered. A block not used for a while
// is freed. Main thread only.
#include "engine/render/FontLibrary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class LineAlign : std::uint8_t { Left, Center, Right };

struct TextStyle {
    int pixelSize = 14;
    FontWeight weight = FontWeight::Regular;
    std::optional<int> wrapWidth;  // pixels; none: lines end only at "\n"
    LineAlign align = LineAlign::Left;
    // The coverage mask turned clockwise by this many quarter turns (0..3); the block's width and
    // height stay those of the upright text.
    std::uint8_t quarterTurns = 0;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextBlock {
    std::vector<std::string> lines;
    int width = 0, height = 0;  // pixels; 0 x 0 for a text without visible lines
    std::vector<std::uint8_t> coverage;  // width x height, once rendered
    bool rendered = false;
};

// The lines of `text` in `style` and the size they take, without rendering them.
TextBlock LayOutText(FontLibrary& fonts, std::string_view text, const TextStyle& style);

class TextCache {
public:
    explicit TextCache(FontLibrary& fonts) : fonts_(fonts) {}
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The laid-out block of `text` (UTF-8) used in `frame`; valid until the next Sweep.
    TextBlock& Get(std::string_view text, const TextStyle& style, std::uint64_t frame);
    // The block's coverage mask, rendered on first use; none for a block without visible lines.
    const std::uint8_t* Coverage(TextBlock& block, const TextStyle& style);
    // Frees the blocks last drawn before `oldestFrame`.
    void Sweep(std::uint64_t oldestFrame);

    std::size_t Size() const { return entries_.size(); }
    // Blocks rendered so far.
    std::uint64_t Rendered() const { return rendered_; }

private:
    struct Key {
        std::string text;
        TextStyle style;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyView {
        std::string_view text;
        const TextStyle& style;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const Key& key) const { return Of(key.text, key.style); }
        std::size_t operator()(const KeyView& key) const { return Of(key.text, key.style); }
        static std::size_t Of(std::string_view text, const TextStyle& style);
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const { return a == b; }
        bool operator()(const KeyView& a, const Key& b) const { return a.text == b.text && a.style == b.style; }
        bool operator()(const Key& a, const KeyView& b) const { return b.text == a.text && b.style == a.style; }
    };
    struct Entry {
        TextBlock block;
        std::uint64_t lastUsed = 0;
    };

    FontLibrary& fonts_;
    std::unordered_map<Key, Entry, Hash, Equal> entries_;
    std::uint64_t rendered_ = 0;
};

}  // namespace engine
