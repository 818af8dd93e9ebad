/*
 * Ties a bar on the screen to the video's progress in both directions. Each frame Update reads the
 * progress and places fill and knob; each pointer event becomes a fraction of the bar's width and
 * goes to the manager as a seek. The manager reports the sought frame at once, so the knob does
 * not jump back while the player catches up.
 */
#include "call/VideoPlayerScroll.h"

#include "call/VideoPlayerComponent.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/render/ReferenceLayout.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cstdint>

namespace {

const engine::ComponentRegistration<VideoPlayerScroll> kRegistration("VideoPlayerScroll", [](auto& type) {
    type.Field("_fillImage", &VideoPlayerScroll::_fillImage)
        .Field("_pointRect", &VideoPlayerScroll::_pointRect)
        .Field("_image", &VideoPlayerScroll::_image);
});

}  // namespace

void VideoPlayerScroll::Awake() {
    // An image set in the scene is kept; otherwise this object's own is used.
    if (!_image) _image = GetGameObject().GetComponent<engine::Image>();
    _manager = &VideoPlayerManager::Instance();
}

void VideoPlayerScroll::Update() {
    const VideoPlayerManager* manager = _manager.Get();
    if (!manager) return;
    const float fill = manager->GetProgress();
    if (engine::Image* bar = _fillImage.Get()) bar->fillAmount = fill;
    if (engine::RectTransform* knob = _pointRect.Get()) {
        const engine::RectTransform* area = _image ? _image->GetGameObject().GetRectTransform() : nullptr;
        const float width = area ? area->GetRect().width : 0;
        // At progress 0.75 on a bar 400 wide the knob stands at x = 300; its height is left alone.
        knob->SetAnchoredPosition({width * fill, knob->AnchoredPosition().y});
    }
}

void VideoPlayerScroll::OnPointerDown(const engine::PointerEventData& data) { SkipTo(data); }

void VideoPlayerScroll::OnDrag(const engine::PointerEventData& data) { SkipTo(data); }

void VideoPlayerScroll::OnPointerUp(const engine::PointerEventData& data) { SkipTo(data); }

void VideoPlayerScroll::SkipTo(const engine::PointerEventData& data) {
    VideoPlayerManager* manager = _manager.Get();
    const engine::RectTransform* area = _image ? _image->GetGameObject().GetRectTransform() : nullptr;
    if (!manager || !area) return;
    // Pointers are in screen space (origin top-left, y down), the bar in UI world space.
    const engine::Vector3 local =
        area->InverseTransformPoint({data.position.x, engine::CurrentReferenceLayout().y - data.position.y, 0});
    const engine::Rect rect = area->GetRect();
    // The left edge is subtracted because local x counts from the pivot: with an edge at -200 and
    // a width of 400, x = 100 gives 0.75. A drag past either end stays at 0 or 1.
    const float percent = rect.width > 0 ? std::clamp((local.x - rect.x) / rect.width, 0.0f, 1.0f) : 0.0f;
    const auto frame = static_cast<std::uint64_t>(static_cast<double>(percent) * static_cast<double>(manager->GetTotalFrames()));
    engine::log::Info("SkipToPercent: {0}, frame: {1}", percent, frame);
    manager->Seek(percent);
    // Counts as a touch of the controls, so they stay open during a drag.
    VideoPlayerComponent::ResetDisplayTime(false);
}
