#pragma once
// Clips what the descendants of its object draw to the object's rectangle (the rectangle's
// bounds on the screen, when it is turned), and keeps pointers outside that rectangle from
// reaching them: the viewport of a scroll view or a paged view. Its object's own graphics are
// not clipped. Registered as "RectMask"; main thread only.
#include "engine/scene/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
