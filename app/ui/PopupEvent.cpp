/*
 * Shows an event picture fetched in the background and turns the taps into closing the popup,
 * raising the event or storing today's date. Start pushes the view and launches the fetch; the
 * clicks do not wait for it. The stored date links ClickNoSee, which writes it, with ShowsToday,
 * which reads it back.
 */
#include "ui/PopupEvent.h"

#include "assets/SpriteFiles.h"
#include "core/TimeUtil.h"
#include "persist/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

#include <ctime>

namespace {
const engine::ComponentRegistration<PopupEvent, BaseUI> kPopupEvent("PopupEvent", [](auto& type) {
    type.Operation("ClickEvent", &PopupEvent::ClickEvent)
        .Operation("ClickClose", &PopupEvent::ClickClose)
        .Operation("ClickNoSee", &PopupEvent::ClickNoSee)
        .Field("image", &PopupEvent::image);
});

constexpr float kPixelsPerUnit = 100;
}  // namespace

std::string PopupEvent::Today() {
    // The clock counts milliseconds, while localtime_r takes whole seconds.
    const std::time_t seconds = static_cast<std::time_t>(TimeUtil::GetCurrentTimeMillis() / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // A four-digit year gives 10 characters plus the terminator, which fits in 16.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// A stored date equal to today hides the popup; it shows again as soon as the local date moves
// past the stored one.
bool PopupEvent::ShowsToday() {
    const std::string hidden = SaveManager::Instance().GetEventNoSeeDate();
    // "yyyy-MM-dd" texts sort as their dates do.
    return hidden.empty() || hidden < Today();
}

void PopupEvent::Start() {
    PushView();
    StartRoutine(FetchPicture());
}

engine::Routine PopupEvent::FetchPicture() {
    if (eventData.image.empty()) {
        engine::log::Warning("the event picture of event {0} has no address; the placeholder stays", eventData.id);
        co_return;
    }
    auto request = std::make_unique<engine::net::WebRequest>(engine::net::Method::Get, eventData.image);
    request->Send();
    // The request is owned by this routine's frame, so the reference in the wait condition stays
    // valid while the routine is suspended.
    engine::net::WebRequest& fetch = *request;
    co_await engine::WaitUntil([&fetch] { return fetch.IsDone(); });
    if (fetch.IsNetworkError() || fetch.IsHttpError()) {
        engine::log::Warning("the event picture {0} did not arrive: {1}", eventData.image, fetch.Error());
        co_return;
    }
    auto texture = std::make_shared<engine::Texture>(2, 2, eventData.image);
    std::string error;
    if (!texture->LoadImage(fetch.Data(), error)) {
        engine::log::Warning("the event picture {0} is not a picture: {1}", eventData.image, error);
        co_return;
    }
    // The handle is tested only now, after the wait, because the image may have gone in the
    // meantime.
    if (image) image->sprite = *LoadNewSprite(std::move(texture), kPixelsPerUnit, engine::SpriteMeshType::Tight);
}

std::shared_ptr<engine::Sprite> PopupEvent::LoadNewSprite(std::shared_ptr<const engine::Texture> texture,
                                                          float PixelsPerUnit, engine::SpriteMeshType spriteType) {
    return SpriteFiles::NewSprite(std::move(texture), PixelsPerUnit, spriteType);
}

void PopupEvent::ClickEvent() {
    // Copied before closing, so the handlers get the event whatever CloseView does to this popup.
    const VxNetwork::Event data = eventData;
    CloseView(nullptr);
    OnSendEvent.Invoke(data);
}

void PopupEvent::ClickClose() { CloseView(nullptr); }

void PopupEvent::ClickNoSee() {
    SaveManager& save = SaveManager::Instance();
    save.SetEventNoSeeDate(Today());
    save.Save();
    CloseView(nullptr);
}

void PopupEvent::Release() {
    if (MarkRelease()) ClickClose();
}
