#pragma once
// A text in its object's rectangle (UTF-8; Korean drawn with the built-in Korean font).
// Registered as "Text" (fields "text", "fontSize", "alignment", "wrap", "bold" and Graphic's);
// main thread only.
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

class Text : public Graphic {
public:
    Text() { color = Color{0, 0, 0, 1}; }

    std::string text;
    float fontSize = 28;  // reference pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bold = false;

    // The room the text asks for (reference units, TextMeasure.h): its widest line as written,
    // and its height when its lines are wrapped at `width` (when `wrap` is set).
    float PreferredWidth() const;
    float PreferredHeight(float width) const;
};

}  // namespace engine
