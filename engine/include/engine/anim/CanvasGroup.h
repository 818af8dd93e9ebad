#pragma once
// An opacity for a UI object and its descendants: what an animator's alpha track drives and
// what the UI multiplies into the colours it draws (the product of the CanvasGroups up the
// tree). Registered as "CanvasGroup" with the field "alpha". Main thread only.
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha);

private:
    float alpha_ = 1;
};

}  // namespace engine
