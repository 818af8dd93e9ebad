#pragma once
// Puts the due notifications of the desktop notification service in front of the user: always
// as a banner over the window ("NotificationBanner": the title, the message, "받기" to answer,
// "닫기" to put it away), and through the desktop's own notification service where one runs.
// Answering, on either, taps the notification: its action goes to the service's tap handler
// (for a reserved call "MainCanvas" / "RequestCall" with the content id), as a tap on a phone's
// notification does. A script answers with `tap NotificationBanner/Answer`. Main thread only.
#include "engine/platform/DesktopNotificationService.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace engine {
class FreedesktopNotifications;
class GameObject;
}  // namespace engine

class NotificationPresenter {
public:
    static constexpr int kSortingOrder = 31000;
    static constexpr const char* kBannerName = "NotificationBanner";

    // `desktop` may be none (no desktop notifications).
    NotificationPresenter(engine::DesktopNotificationService& service, engine::FreedesktopNotifications* desktop);
    ~NotificationPresenter();

    // Each frame after the service's Poll: shows what became due, removes what went.
    void Update();
    // Answers the shown notification `id`; false when it is not shown.
    bool Answer(int id);

private:
    using Occurrence = std::pair<int, std::int64_t>;  // id, the moment it was due
    void ShowBanner(const engine::DesktopNotificationService::Shown& shown);
    void RemoveBanner();

    engine::DesktopNotificationService& service_;
    engine::FreedesktopNotifications* desktop_;
    std::set<Occurrence> presented_;
    std::set<Occurrence> putAway_;
    std::optional<int> bannerId_;
    engine::Handle<engine::GameObject> banner_;
    std::optional<int> answered_;  // an action of the desktop's service, handled in the next Update
};
