#pragma once
// The progress bar of the in-scene video player: the fill and the knob follow the video, and
// pressing, dragging or releasing on the bar seeks to that point of it. Registered as
// "VideoPlayerScroll" (fields "_fillImage", "_pointRect", "_image"). Main thread only.
#include "call/VideoPlayerManager.h"

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class VideoPlayerScroll : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IDragHandler,
                          public engine::IPointerUpHandler {
public:
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    // Serialized.
    engine::Handle<engine::Image> _fillImage;         // the filled bar
    engine::Handle<engine::RectTransform> _pointRect;  // the knob, placed from the bar's left edge
    engine::Handle<engine::Image> _image;             // the touch rectangle: this object's image

protected:
    void Awake() override;
    void Update() override;

private:
    // Seeks to the point of the bar under the pointer.
    void SkipTo(const engine::PointerEventData& data);

    engine::Handle<VideoPlayerManager> _manager;
};
