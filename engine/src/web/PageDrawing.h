#pragma once
// What a laid-out page draws, recorded once per layout in page coordinates (CSS pixels from the
// document's top-left corner), so that scrolling only moves and culls it. Main thread only.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine::web {

struct PageShape {
    Rect rect;
    float radius = 0;
    Color color;
};

struct PageText {
    std::string text;
    Rect rect;           // the text's box: top-left at the line's top, height of the font
    float fontSize = 16;  // CSS pixels
    bool bold = false;
    Color color;
};

struct PageImage {
    Rect rect;
    std::shared_ptr<const Texture> texture;
};

struct PagePushClip {
    Rect rect;
};
struct PagePopClip {};

using PageCommand = std::variant<PageShape, PageText, PageImage, PagePushClip, PagePopClip>;

struct PageDrawing {
    template <class T>
    void Add(T command) {
        commands.emplace_back(std::in_place_type<T>, std::move(command));
    }

    std::vector<PageCommand> commands;
    Color background{1, 1, 1, 1};  // the page's own background (the root element's)
    bool hasBackground = false;
};

}  // namespace engine::web
