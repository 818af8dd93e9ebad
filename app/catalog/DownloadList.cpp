/*
 * Builds one row for each content downloaded to the device and lets the user check rows and delete
 * the checked ones. OnOpen rebuilds entries_, the state the other methods share: each entry ties a
 * row object to its content, while the checked state is read from the row's own toggle and kept
 * nowhere else. ClickDelete only asks; the popup's confirmation starts ContentsDelete, which does
 * the removal and lays the remaining rows out again. isSoundPlay keeps the toggles quiet while
 * ClickAllSelect, not the user, flips them.
 */
#include "catalog/DownloadList.h"

#include "catalog/Category.h"
#include "catalog/Character.h"
#include "catalog/CharacterManager.h"
#include "core/Constants.h"
#include "core/DalboVx.h"
#include "persist/SaveManager.h"
#include "core/VxFunction.h"
#include "ui/ClickSound.h"
#include "ui/UiTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <set>

namespace {
// The strings are the names these members are registered under. Renaming a C++ member leaves them
// alone, but changing a string breaks whatever refers to it by name.
const engine::ComponentRegistration<DownloadList, PageView> kDownloadList("DownloadList", [](auto& type) {
    type.Operation("ClickAllSelect", &DownloadList::ClickAllSelect)
        .Operation("ClickDelete", &DownloadList::ClickDelete)
        .Field("empty", &DownloadList::empty)
        .Field("content", &DownloadList::content)
        .Field("allSelectText", &DownloadList::allSelectText);
});

constexpr float kItemGap = 16;

// Whether a call reservation names the content.
bool IsReserved(const Character& content) {
    for (const auto& reservation : SaveManager::Instance().GetAllNotification())
        if (reservation._contentsId == content.Id()) return true;
    return false;
}
}  // namespace

void DownloadList::OnOpen() {
    isSoundPlay = true;
    ListSetting();
}

// Gives nullptr when the row, its "Panel" child or the toggle is missing. Callers must test for
// it; deletion treats such a row as unchecked.
engine::Toggle* DownloadList::CheckBox(const Entry& entry) const {
    engine::GameObject* item = entry.item.Get();
    engine::GameObject* panel = item ? item->FindChild("Panel") : nullptr;
    return panel ? panel->GetComponent<engine::Toggle>() : nullptr;
}

void DownloadList::ListSetting() {
    if (engine::GameObject* shown = empty.Get()) shown->SetActive(false);
    // The old rows go at once rather than later, so they are no longer under the parent when the
    // new rows are made.
    for (const Entry& entry : entries_)
        if (engine::GameObject* item = entry.item.Get()) engine::DestroyImmediate(item);
    entries_.clear();
    CharacterManager& catalogue = CharacterManager::Instance();
    // A content listed in two categories is one content on the device: one entry.
    std::set<std::string> listed;
    // This order also decides where a content in both categories appears: among the calls, since
    // the song pass finds its id already taken.
    for (VxNetwork::CategoryType type : {VxNetwork::CategoryType::CALL, VxNetwork::CategoryType::SONG}) {
        for (Category* category : catalogue.GetCategory(type).value_or(std::vector<Category*>{})) {
            std::vector<Character*>* items = catalogue.GetCharacters(category);
            if (!items) continue;
            for (Character* character : *items) {
                // The id is inserted last, after the null and download tests, so only a content
                // that qualifies claims its id. insert gives false in .second for a repeat.
                if (!character || !character->IsAlreadyDownloaded() || !listed.insert(character->Id()).second) continue;
                engine::GameObject* item = UiTemplates::Instantiate(kItemTemplate, content.Get());
                if (!item) continue;
                // The size is read before the push, so the numbering starts at "test0".
                item->SetName("test" + std::to_string(entries_.size()));
                // The entry is recorded before the picture and title are looked up, so a row
                // lacking either is still listed, laid out and cleared later.
                entries_.push_back({*item, character});
                engine::GameObject* panel = item->FindChild("Panel");
                if (engine::GameObject* picture = panel ? panel->FindChild("ItemImage") : nullptr)
                    if (auto* image = picture->GetComponent<engine::Image>())
                        if (auto sprite = VxFunction::LoadNewSprite(character->ThumbFilePath(), 100, engine::SpriteMeshType::Tight))
                            image->sprite = *sprite;
                if (engine::GameObject* title = item->FindChild("Title"))
                    if (auto* text = title->GetComponent<engine::Text>()) text->text = character->Name();
                if (auto* toggle = panel ? panel->GetComponent<engine::Toggle>() : nullptr) {
                    // The listener holds a handle instead of this, so a toggle that fires after
                    // the page is gone finds null and does nothing. isSoundPlay is read when the
                    // toggle fires, not when the listener is added.
                    const engine::Handle<DownloadList> self(*this);
                    toggle->onValueChanged.AddListener([self](bool) {
                        if (DownloadList* page = self.Get()) page->ToggleValueChange(page->isSoundPlay);
                    });
                }
            }
        }
    }
    if (entries_.empty())
        if (engine::GameObject* shown = empty.Get()) shown->SetActive(true);
    LayOut();
}

// Stacks the rows downward from the top centre of the content and sizes the content to fit. With
// three rows of height 100 the offsets are 0, -116 and -232, and the content becomes 348 high,
// which includes a gap below the last row.
void DownloadList::LayOut() {
    engine::GameObject* list = content.Get();
    if (!list || !list->GetRectTransform()) return;
    float y = 0;
    for (const Entry& entry : entries_) {
        engine::GameObject* item = entry.item.Get();
        engine::RectTransform* rect = item ? item->GetRectTransform() : nullptr;
        // A row waiting to be destroyed takes no space, so the rows after it move up.
        if (!rect || item->IsDestroyPending()) continue;
        rect->SetAnchorMin({0.5f, 1});
        rect->SetAnchorMax({0.5f, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({0, -y});
        y += rect->SizeDelta().y + kItemGap;
    }
    engine::RectTransform* rect = list->GetRectTransform();
    rect->SetSizeDelta({rect->SizeDelta().x, y});
}

void DownloadList::ToggleValueChange(bool playSound) {
    if (playSound) ClickSound::Play();
}

void DownloadList::ClickAllSelect() {
    isSoundPlay = false;
    // A row without a toggle counts as checked, so it cannot keep the list from reaching the
    // all-checked state. One unchecked row among several makes this false, and the click then
    // checks them all.
    const bool allChecked = std::all_of(entries_.begin(), entries_.end(), [this](const Entry& entry) {
        const engine::Toggle* toggle = CheckBox(entry);
        return !toggle || toggle->IsOn();
    });
    if (engine::Text* label = allSelectText.Get()) label->text = allChecked ? kSelectAllText : kClearAllText;
    for (const Entry& entry : entries_)
        if (engine::Toggle* toggle = CheckBox(entry)) toggle->SetIsOn(!allChecked);
    // Restored only after the loop, so the whole click makes the single sound below instead of one
    // for each changed row.
    isSoundPlay = true;
    ClickSound::Play();
}

void DownloadList::ClickDelete() {
    ClickSound::Play();
    engine::GameObject* panel = SettingPanel(GetGameObject().Parent());
    bool anyChecked = false, reserved = false;
    for (const Entry& entry : entries_) {
        const engine::Toggle* toggle = CheckBox(entry);
        if (!toggle || !toggle->IsOn()) continue;
        anyChecked = true;
        // Once one reserved content is found, the reservations are not searched again for the
        // remaining rows.
        reserved = reserved || (entry.content && IsReserved(*entry.content));
    }
    if (!anyChecked) {
        VxFunction::ShowMessagePopup(panel, Constants::_contentsDeleteTitle, Constants::_contentsNoSelect, nullptr, nullptr, 1,
                                     "확인", "");
        return;
    }
    std::string message = Constants::_contentsDeleteWithSelect;
    if (reserved) message += std::string("\n") + kReservedNote;
    const engine::Handle<DownloadList> self(*this);
    VxFunction::ShowMessagePopup(
        panel, Constants::_contentsDeleteTitle, message,
        [self] {
            // The popup can outlast the page, so the page is looked up again on confirmation. The
            // checked rows are also read again then, not carried over from the loop above.
            if (DownloadList* page = self.Get()) page->StartRoutine(page->ContentsDelete());
        },
        nullptr, 2, Constants::_delete, "취소");
}

engine::Routine DownloadList::ContentsDelete() {
    // Each entry and its content go together, so the list and the contents never drift apart.
    for (std::size_t i = entries_.size(); i-- > 0;) {
        engine::Toggle* toggle = CheckBox(entries_[i]);
        if (!toggle || !toggle->IsOn()) continue;
        if (Character* deleted = entries_[i].content) deleted->RemoveContents();
        if (engine::GameObject* item = entries_[i].item.Get()) engine::Destroy(item);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (entries_.empty())
        if (engine::GameObject* shown = empty.Get()) shown->SetActive(true);
    LayOut();
    if (engine::Text* label = allSelectText.Get()) label->text = kSelectAllText;
    DalboVx::Instance().NotifyDeleteEvent();
    co_await engine::NextFrame{};
}
