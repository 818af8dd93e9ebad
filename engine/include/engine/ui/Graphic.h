#pragma once
// The base of what a UI object draws (Image, RawImage, Text): a colour that tints it and whether
// it catches pointer input. The UI pass draws graphics in hierarchy order inside their object's
// rectangle, multiplied by the alpha of the CanvasGroups above them. Registered as "Graphic"
// (fields "color", "raycastTarget"); main thread only.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    // Multiplies `color` when drawn: what a control shows of its state (a Button pressed or
    // disabled), kept apart from the colour a template or code gives.
    Color tint{1, 1, 1, 1};
    // Hit by pointers: a press on its rectangle goes to the controls of this object and its
    // parents, and nothing under it is hit.
    bool raycastTarget = true;
};

}  // namespace engine
