#pragma once
// A graphic that makes its own draw commands (a web page drawn by the engine): the UI pass hands
// it its object's rectangle on the screen (reference pixels, origin top-left) and the clip in
// force there. Main thread only.
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

class DrawnGraphic : public Graphic {
public:
    virtual void AppendDrawing(DrawList& list, const Rect& screenRect, const Rect& clip) const = 0;
};

}  // namespace engine
