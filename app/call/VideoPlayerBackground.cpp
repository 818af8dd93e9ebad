/*
 * Passes each press on to VideoPlayerComponent's static display state, so it needs no reference to
 * a controls instance.
 */
#include "call/VideoPlayerBackground.h"

#include "call/VideoPlayerComponent.h"

#include "engine/reflect/TypeRegistry.h"

namespace {
const engine::ComponentRegistration<VideoPlayerBackground> kRegistration("VideoPlayerBackground");
}  // namespace

void VideoPlayerBackground::OnPointerDown(const engine::PointerEventData&) {
    VideoPlayerComponent::ResetDisplayTime(true);
}
