#pragma once
// The page of the contents kept on the device ("DownloadListItem" entries with their pictures
// and check boxes, calls first, then songs, in catalogue order): select some or all, delete
// them after a confirmation. Deleting removes each chosen content's main file (it counts as not
// downloaded from then on) and tells the root's delete observers. Each entry keeps its own
// content, so a second delete in the same visit removes exactly what is checked then. A
// confirmation for a content that a call reservation names says so. Main thread only.
#include "ui/PageView.h"

#include "engine/core/Routine.h"

#include <vector>

class Character;
namespace engine {
class Text;
class Toggle;
}  // namespace engine

class DownloadList : public PageView {
public:
    static constexpr const char* kItemTemplate = "UI/Setting/DownloadListItem";
    static constexpr const char* kSelectAllText = "전체 선택";
    static constexpr const char* kClearAllText = "선택 해제";
    static constexpr const char* kReservedNote = "예약된 통화에 쓰이는 콘텐츠도 지워지며, 그 통화는 다시 받아야 해요.";

    void ListSetting();
    void ClickAllSelect();
    void ClickDelete();
    engine::Routine ContentsDelete();
    void ToggleValueChange(bool isSoundPlay);

    // The listed entries and the content each shows, in list order.
    struct Entry {
        engine::Handle<engine::GameObject> item;
        Character* content = nullptr;
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    engine::Toggle* CheckBox(const Entry& entry) const;

    engine::Handle<engine::GameObject> empty;
    engine::Handle<engine::GameObject> content;
    engine::Handle<engine::Text> allSelectText;
    bool isSoundPlay = true;

protected:
    void OnOpen() override;

private:
    void LayOut();
    std::vector<Entry> entries_;
};
