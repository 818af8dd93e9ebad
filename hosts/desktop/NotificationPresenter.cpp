/*
 * Keeps the banner and the desktop's own notifications in step with the service's shown list.
 * Update compares that list with presented_, whose keys pair an id with its due moment, closes
 * what left and then announces what is new. A desktop action only records its id in answered_,
 * which Update later hands to Answer, while the banner's answer button calls Answer directly; both
 * end in the service's Tap. One banner exists at a time, and banner_ and bannerId_ are set and
 * cleared together.
 */
#include "NotificationPresenter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FreedesktopNotifications.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kInk{0.227f, 0.227f, 0.29f, 1};
constexpr engine::Color kOrange{1, 0.541f, 0.239f, 1};
constexpr engine::Color kGreen{0.361f, 0.788f, 0.42f, 1};
constexpr engine::Color kGrey{0.722f, 0.722f, 0.769f, 1};

// A child placed from its parent's top-left corner.
engine::GameObject& Place(engine::GameObject& parent, const char* name, float x, float y, float width, float height) {
    engine::GameObject& child = parent.CreateChild(name, engine::TransformKind::Rect);
    engine::RectTransform& rect = *child.GetRectTransform();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({0, 1});
    rect.SetPivot({0, 1});
    // Offsets count downwards from the top edge, but the rect's y grows upwards, so a y of 40 is
    // stored as -40.
    rect.SetAnchoredPosition({x, -y});
    rect.SetSizeDelta({width, height});
    return child;
}

engine::Text& Label(engine::GameObject& object, const std::string& text, float size, engine::Color color, bool bold,
                    engine::TextAnchor alignment) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.bold = bold;
    label.alignment = alignment;
    // Keeps the caption from taking the press meant for the button under it.
    label.raycastTarget = false;
    return label;
}

engine::Button& PillButton(engine::GameObject& parent, const char* name, float x, float y, const char* text, engine::Color colour) {
    engine::GameObject& object = Place(parent, name, x, y, 200, 96);
    auto& image = object.AddComponent<engine::Image>();
    image.color = colour;
    image.shape = engine::Image::Shape::RoundedRectangle;
    // Half the height of 96, which makes both ends full half circles.
    image.cornerRadius = 48;
    Label(Place(object, "Label", 0, 0, 200, 96), text, 36, kWhite, true, engine::TextAnchor::MiddleCenter);
    return object.AddComponent<engine::Button>();
}

}  // namespace

NotificationPresenter::NotificationPresenter(engine::DesktopNotificationService& service, engine::FreedesktopNotifications* desktop)
    : service_(service), desktop_(desktop) {}

// The banner's listeners capture `this` and its root outlives scene loads, so it must not stay
// behind.
NotificationPresenter::~NotificationPresenter() { RemoveBanner(); }

void NotificationPresenter::Update() {
    if (desktop_) desktop_->Pump();
    if (answered_) {
        const int id = *answered_;
        // Cleared before answering, so one action is passed on once, and whatever the tap changes
        // in the shown list is seen by the comparison below.
        answered_.reset();
        Answer(id);
    }
    const auto& shown = service_.ShownNotifications();
    // What left the shown list goes from the screen too.
    std::erase_if(presented_, [&](const Occurrence& occurrence) {
        const bool still = std::any_of(shown.begin(), shown.end(), [&](const auto& item) {
            // Both parts must match: if {7, 1000} gives way to {7, 2000}, the first is closed here
            // and the second announced below. Close knows only the id, so closing has to come
            // before showing.
            return item.request.id == occurrence.first && item.dueMillis == occurrence.second;
        });
        if (!still && desktop_) desktop_->Close(occurrence.first);
        return !still;
    });
    if (bannerId_ && !std::any_of(shown.begin(), shown.end(), [&](const auto& item) { return item.request.id == *bannerId_; }))
        RemoveBanner();
    // ShowBanner replaces the banner before it, so of several new items the last in the list keeps
    // it.
    for (const auto& item : shown) {
        const Occurrence occurrence{item.request.id, item.dueMillis};
        if (presented_.contains(occurrence)) continue;
        presented_.insert(occurrence);
        engine::log::Info("Reserved call due: {0} ({1})", item.request.title, item.request.message);
        if (desktop_) {
            const int id = item.request.id;
            // Only notes the id; closing and tapping then run from Update, not from inside the
            // desktop service's callback.
            desktop_->Show(id, item.request.message, item.request.title, "받기", [this, id] { answered_ = id; });
        }
        if (!putAway_.contains(occurrence)) ShowBanner(item);
    }
}

// An id that has left the list changes nothing. Otherwise both displays are cleared before the
// tap, and the result is the service's own.
bool NotificationPresenter::Answer(int id) {
    const auto& shown = service_.ShownNotifications();
    if (!std::any_of(shown.begin(), shown.end(), [id](const auto& item) { return item.request.id == id; })) return false;
    if (desktop_) desktop_->Close(id);
    if (bannerId_ == id) RemoveBanner();
    return service_.Tap(id);
}

void NotificationPresenter::ShowBanner(const engine::DesktopNotificationService::Shown& shown) {
    RemoveBanner();
    engine::GameObject& root = engine::GameObject::Create(kBannerName, engine::TransformKind::Rect);
    engine::Scenes().DontDestroyOnLoad(root);
    root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    engine::GameObject& panel = Place(root, "Panel", 30, 40, 740, 260);
    auto& background = panel.AddComponent<engine::Image>();
    background.color = kWhite;
    background.shape = engine::Image::Shape::RoundedRectangle;
    background.cornerRadius = 40;
    Label(Place(panel, "Title", 36, 24, 668, 56), shown.request.message, 38, kOrange, true, engine::TextAnchor::MiddleLeft);
    Label(Place(panel, "Message", 36, 84, 668, 50), shown.request.title, 32, kInk, false, engine::TextAnchor::MiddleLeft);
    const int id = shown.request.id;
    // Copied because the listeners run later, when the service's item may be gone.
    const Occurrence occurrence{id, shown.dueMillis};
    // Putting away affects the banner alone: the service is not tapped and the desktop's
    // notification stays.
    PillButton(panel, "Close", 288, 146, "닫기", kGrey).onClick.AddListener([this, occurrence] {
        putAway_.insert(occurrence);
        RemoveBanner();
    });
    // The banner's buttons are named for scripts: NotificationBanner/Answer.
    engine::Button& answer = PillButton(panel, "Answer", 504, 146, "받기", kGreen);
    // Laid out in the panel's coordinates first; KeepWorld then leaves it at 30 + 504 = 534 across
    // and 40 + 146 = 186 down.
    answer.GetGameObject().SetParent(&root, engine::ParentMode::KeepWorld);
    answer.onClick.AddListener([this, id] { Answer(id); });
    banner_ = root;
    bannerId_ = id;
}

void NotificationPresenter::RemoveBanner() {
    if (engine::GameObject* banner = banner_.Get()) engine::Destroy(banner);
    banner_ = nullptr;
    bannerId_.reset();
}
