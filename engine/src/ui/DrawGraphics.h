#pragma once
// Draw commands of one graphic in its object's rectangle, left out when the graphic would not
// show inside `clip` (screen space). Main thread only.
#include "UiTree.h"
#include "engine/render/DrawList.h"

namespace engine {
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace engine::detail {

void DrawImage(DrawList& list, const Image& image, const UiNode& node, const Rect& clip);
void DrawRawImage(DrawList& list, const RawImage& image, const UiNode& node, const Rect& clip);
void DrawTextGraphic(DrawList& list, const Text& text, const UiNode& node, const Rect& clip);

}  // namespace engine::detail
