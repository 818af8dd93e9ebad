#pragma once
// Hands on the drags that nothing at or below its object takes: they go to the first of
// `targets` that takes them (a paged view for the horizontal drags on a vertically scrolling
// page), else on up the tree as usual. Without targets, drags go on up anyway: a button inside a
// scroll view needs nothing. Registered as "DragPassThrough" (field "targets", object
// references); main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {

class DragPassThrough : public Component {
public:
    std::vector<Handle<GameObject>> targets;
};

}  // namespace engine
