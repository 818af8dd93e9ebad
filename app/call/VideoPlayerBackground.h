#pragma once
// The touch area behind the video player's controls: a press opens closed controls and closes
// open ones (VideoPlayerComponent::ResetDisplayTime). Registered as "VideoPlayerBackground".
// Main thread only.
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

class VideoPlayerBackground : public engine::Component, public engine::IPointerDownHandler {
public:
    void OnPointerDown(const engine::PointerEventData& data) override;
};
