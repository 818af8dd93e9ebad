#pragma once
// The event popup: a server event's picture with three actions — the picture opens the event
// (OnSendEvent), "닫기" closes, "오늘 하루 보지 않기" closes and hides event popups for the
// rest of the day (preference "event_no_see_date", today's local date "yyyy-MM-dd"). The main
// screen places the template "UI/Popup/PopupEvent", adds its handler to OnSendEvent and calls
// SetEventData before the popup first becomes active, and only while ShowsToday().
//
// When first active it goes on the view stack and fetches eventData.image over HTTP GET with
// the engine's web request. Until the picture arrives the template's placeholder card shows; a
// picture that cannot be fetched or decoded is logged and leaves the placeholder, and the popup
// works without it. No opening or closing animation. Main thread only.
#include "network/models/VersionInfoResult.h"
#include "ui/BaseUI.h"

#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Object.h"
#include "engine/templates/Event.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class Texture;
}  // namespace engine

class PopupEvent : public BaseUI {
public:
    // Whether event popups may show: no hide-for-today date stored, or one before today.
    static bool ShowsToday();
    // Today's local date as the preference stores it, "yyyy-MM-dd" (the application clock).
    static std::string Today();

    void SetEventData(VxNetwork::Event data) { eventData = std::move(data); }
    void ClickEvent();
    void ClickClose();
    void ClickNoSee();
    void Release() override;

    // A sprite over the whole texture with its pivot at the lower-left corner (0, 0).
    static std::shared_ptr<engine::Sprite> LoadNewSprite(std::shared_ptr<const engine::Texture> texture,
                                                         float PixelsPerUnit, engine::SpriteMeshType spriteType);
    static std::shared_ptr<engine::Sprite> ConvertTextureToSprite(std::shared_ptr<const engine::Texture> texture,
                                                                  float PixelsPerUnit, engine::SpriteMeshType spriteType) {
        return LoadNewSprite(std::move(texture), PixelsPerUnit, spriteType);
    }

    // Raised with the event when its picture is tapped; the other two are never raised.
    engine::Event<VxNetwork::Event> OnSendEvent;
    engine::Event<VxNetwork::Event> OnClickClose;
    engine::Event<VxNetwork::Event> OnClickNoSee;
    VxNetwork::Event eventData;
    engine::Handle<engine::Image> image;

protected:
    void Start() override;

private:
    engine::Routine FetchPicture();
};
