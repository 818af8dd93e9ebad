#pragma once
// Plays one clip on its object and its descendants. Registered as "Animation" (fields "clip",
// "playAutomatically", "loop"); main thread only.
// (Playback is being added; the fields are the stable part.)
#include "engine/assets/TextAsset.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

class Animation : public Component {
public:
    std::shared_ptr<const TextAsset> clip;  // the ".anim" clip description
    bool playAutomatically = false;
    bool loop = false;
};

}  // namespace engine
