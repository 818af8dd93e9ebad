// Main: the calls and songs lists, one page per category, and the painting of each content's
// state and of each category's download-all button.
#include "call/Main.h"

#include "catalog/Category.h"
#include "catalog/Character.h"
#include "catalog/CharacterManager.h"
#include "core/Constants.h"
#include "core/VxFunction.h"
#include "ui/UiTemplates.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragPassThrough.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <string>

namespace {

// AllDownloadCheck3 gives this one value, about 0.53, to red, green and blue alike, so a category
// with nothing left to download has an evenly darkened button.
constexpr float kAllDownloadedGrey = 135.0f / 255.0f;
// A category with more contents than this gets a go-to-top item, and keeps every item's line.
constexpr std::size_t kShortCategory = 6;
// The neighbouring pages peek in by this much on each side.
constexpr float kPagePeek = 100;

// A null object is let through, so the result of a child lookup can be passed straight in and a
// template that lacks the child simply shows no change.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Passes null on instead of failing, which lets ShowIcons and ShowCancelAll work on an item whose
// UI was never made.
engine::GameObject* Child(engine::GameObject* object, std::string_view path) {
    return object ? object->FindChild(path) : nullptr;
}

// The item's children "DownIcon", "PlayIcon", "CancelIcon" and "Progress" for one state.
void ShowIcons(engine::GameObject* item, bool down, bool play, bool cancel, bool progress) {
    SetActive(Child(item, "DownIcon"), down);
    SetActive(Child(item, "PlayIcon"), play);
    SetActive(Child(item, "CancelIcon"), cancel);
    SetActive(Child(item, "Progress"), progress);
}

// Progress is used directly as the bar's horizontal scale, so 0 gives an empty bar, 0.5 half its
// width and 1 all of it. The other two axes keep their scale. The value isn't clamped here, so
// callers must pass 0 to 1.
void ScaleBar(engine::GameObject* item, float progress) {
    if (engine::GameObject* bar = Child(item, "Progress/Bar")) {
        engine::Vector3 scale = bar->GetTransform().LocalScale();
        scale.x = progress;
        bar->GetTransform().SetLocalScale(scale);
    }
}

// Does nothing without an image component, a file name or a loaded sprite. A later repaint through
// PaintItem simply tries again.
void ShowThumbnail(engine::GameObject* object, const std::string& file) {
    engine::Image* image = object ? object->GetComponent<engine::Image>() : nullptr;
    if (!image || file.empty()) return;
    // Until the picture has arrived the placeholder's colour stays.
    if (std::shared_ptr<engine::Sprite> sprite = VxFunction::LoadNewSprite(file, 100, engine::SpriteMeshType::Tight)) {
        image->sprite = *sprite;
        // White replaces the placeholder's tint so the picture shows in its own colours, and the
        // glyph that stood in for it is hidden.
        image->color = {1, 1, 1, 1};
        if (engine::GameObject* glyph = object->FindChild("Glyph")) glyph->SetActive(false);
    }
}

engine::Button* ButtonOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Button>() : nullptr; }

void SetText(engine::GameObject* object, const std::string& text) {
    if (engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr) label->text = text;
}

// Stacks the container's active children from its top down and makes it as tall as they are.
void StackItems(engine::GameObject& container) {
    float y = 0;
    for (engine::GameObject* child : container.Children()) {
        engine::RectTransform* rect = child->GetRectTransform();
        // Inactive children take up no room. Positions are worked out only when this runs, so
        // switching a child on or off later needs another pass to close or open the gap.
        if (!rect || !child->ActiveSelf()) continue;
        // Anchored along the top edge with the pivot at the top middle, a child's position is the
        // offset of its own top edge, and a width delta of 0 means the container's full width.
        // Children 100 and 40 high land at 0 and -100, and the container becomes 140 high.
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({0, -y});
        rect->SetSizeDelta({0, rect->SizeDelta().y});
        y += rect->SizeDelta().y;
    }
    if (engine::RectTransform* rect = container.GetRectTransform()) rect->SetSizeDelta({rect->SizeDelta().x, y});
}

}  // namespace

// Can return null when the template can't be made; callers check the result before they use it.
engine::GameObject* Main::InstantiateUnder(const char* templateName, engine::GameObject& parent) {
    return UiTemplates::Instantiate(std::string("UI/Main/") + templateName, &parent);
}

// Builds one list from the catalogue: type 0 is the calls, any other value the songs. For each
// category it makes a page, fills it with items, stacks them and hands the page to the paged view.
// The click handlers hold references to the catalogue's categories and contents, so those objects
// must outlive the items built here.
void Main::ListSetting(int type, engine::GameObject& list) {
    engine::PagedView* pagedView = list.GetComponent<engine::PagedView>();
    if (!pagedView) {
        engine::log::Error("The list {0} has no paged view", list.Name());
        return;
    }
    // Only the call list's view is remembered, because the jumps to a category's page, from an
    // event or a call to be downloaded, happen in the calls tab.
    if (type == 0) callPageView = pagedView;
    // The view is held by handle and looked up again when the event fires, so a page change
    // reported after it has gone is ignored.
    pagedView->onPageChanged.AddListener(
        engine::Bind(engine::Handle<Main>(this), [view = engine::Handle<engine::PagedView>(pagedView)](Main& self, int current, int previous) {
            if (engine::PagedView* found = view.Get()) self.ResetPages(*found, current, previous);
        }));
    const auto categoryType = type == 0 ? VxNetwork::CategoryType::CALL : VxNetwork::CategoryType::SONG;
    std::vector<Category*>& categories = type == 0 ? callCategory : songCategory;
    std::vector<PageData>& pages = type == 0 ? callPages : songPages;
    // When the catalogue has no categories of this kind the list becomes empty, and the loop below
    // adds no pages.
    categories = CharacterManager::Instance().GetCategory(categoryType).value_or(std::vector<Category*>{});
    pages.clear();

    // With several categories the neighbours peek in at the sides.
    const bool paged = categories.size() > 1;
    if (engine::GameObject* sizing = list.FindChild("Viewport/Sizing Panel"))
        if (engine::RectTransform* rect = sizing->GetRectTransform()) {
            // The inset on both sides leaves room for the neighbours; a single category uses the
            // whole width. The page width set below must allow for the same inset.
            rect->SetOffsetMin({paged ? kPagePeek : 0, 0});
            rect->SetOffsetMax({paged ? -kPagePeek : 0, 0});
        }
    // A single page has nowhere to go sideways, so horizontal movement is switched off.
    pagedView->horizontal = paged;
    // The page width leaves out both peeking strips: a viewport 1080 wide gives pages of 880 with
    // several categories and 1080 with one.
    if (const engine::RectTransform* viewport = pagedView->viewport.Get())
        pagedView->pageWidth = viewport->GetRect().width - (paged ? 2 * kPagePeek : 0);

    // The index i ties everything together: it names the page, is stored in each content as its
    // category number, and is the position CategoryOf later looks up. Pages must therefore be
    // added in the same order as the categories.
    for (std::size_t i = 0; i < categories.size(); ++i) {
        Category& category = *categories[i];
        // Clears a download-all mark left from before, so that the new button starts in its
        // resting state.
        category.SetIsDownloading(false);
        // A category without a content list still gets a page, with its top items but no contents.
        const std::vector<Character*>* found = CharacterManager::Instance().GetCharacters(&category);
        PageData page{&category, found ? *found : std::vector<Character*>{}, {}};

        engine::GameObject* pageObject = InstantiateUnder("Page", list);
        if (!pageObject) return;
        pageObject->SetName(std::to_string(i));
        engine::GameObject* container = Child(pageObject->GetChild(0), "Viewport/Content");
        if (!container) {
            engine::log::Error("The template Page has no ScrollView/Viewport/Content");
            return;
        }
        page.itemContainer = container;
        if (engine::ScrollRect* scroll = pageObject->GetChild(0)->GetComponent<engine::ScrollRect>())
            scroll->vertical = i == 0;

        // The same template is added again after the last item, so the stack begins and ends with
        // it.
        InstantiateUnder("ListItemDummy", *container);
        if (engine::GameObject* top = InstantiateUnder("ListItemTop", *container)) {
            ShowThumbnail(top->FindChild("Card/Image"), category.ThumbFilePath());
            SetText(top->FindChild("Card/Name"), category.Name());
            SetText(top->FindChild("Card/Image/Glyph"), type == 0 ? "☎" : "♪");
            SetText(top->FindChild("Card/call/Label"), std::string("▶ ") + (type == 0 ? Constants::_repeatCall : Constants::_repeatPlay));
            if (engine::Button* call = ButtonOf(top->FindChild("Card/call")))
                call->onClick.AddListener(engine::Bind(engine::Handle<Main>(this), [&category](Main& self) { self.ClickPlayAll(category); }));
        }
        if (engine::GameObject* all = InstantiateUnder("ListItemAllDownload", *container)) {
            engine::GameObject* button = all->FindChild("AllDownload");
            // The category keeps the button itself, not the whole list item, because
            // AllDownloadCheck3 and ShowCancelAll look for the icons directly beneath it.
            category.SetItemUI(button);
            if (engine::Button* click = ButtonOf(button))
                click->onClick.AddListener(engine::Bind(engine::Handle<Main>(this), [&category](Main& self) { self.ClickAllDownload(category); }));
        }
        for (std::size_t j = 0; j < page.contents.size(); ++j) {
            Character& content = *page.contents[j];
            engine::GameObject* item = InstantiateUnder("ListItem", *container);
            // Leaves only the item loop, so the page is still stacked and added with the items
            // made so far.
            if (!item) break;
            item->SetName(content.Id());
            if (page.contents.size() <= kShortCategory && j + 1 == page.contents.size())
                SetActive(item->FindChild("Lope"), false);
            // CategoryOf finds the way back from a content to its category by this number.
            content.SetCategoryNum(static_cast<std::int32_t>(i));
            // This must come before PaintItem, which does nothing for a content without item UI.
            // The inner "Item" child is stored, so the icon and thumbnail names are looked up
            // beneath that.
            content.SetItemUI(item->FindChild("Item"));
            SetText(item->FindChild("Item/Name"), content.Name());
            PaintItem(content);
            if (engine::Button* click = ButtonOf(item->FindChild("Item")))
                click->onClick.AddListener(engine::Bind(engine::Handle<Main>(this), [&content](Main& self) { self.ClickItem(content); }));
        }
        if (page.contents.size() > kShortCategory)
            if (engine::GameObject* gotoTop = InstantiateUnder("ListItemGotoTop", *container))
                if (engine::Button* click = ButtonOf(gotoTop->GetChild(0)))
                    click->onClick.AddListener(engine::Bind(engine::Handle<Main>(this), [container](Main& self) {
                        if (engine::RectTransform* rect = container->GetRectTransform()) self.GotoTop(*rect);
                    }));
        InstantiateUnder("ListItemDummy", *container);
        // Runs after the last item has been added, since each position and the container's height
        // depend on all the active items before it.
        StackItems(*container);

        if (engine::DragPassThrough* pass = pageObject->GetComponent<engine::DragPassThrough>())
            pass->targets = {engine::Handle<engine::GameObject>(&list)};
        pagedView->AddPage(*pageObject);
        // ContentsOf searches this vector, so the page has to be in it before the button is
        // painted. Painted earlier, the category would seem to have no contents, and an empty list
        // counts as fully downloaded.
        pages.push_back(std::move(page));
        // Painted once the page knows its contents.
        AllDownloadCheck3(category);
    }
}

void Main::OnPageChanged(int current, int previous) {
    if (engine::PagedView* view = callPageView.Get()) ResetPages(*view, current, previous);
}

// Lets only the page now shown scroll vertically and returns the page just left to its top. The
// two numbers must differ: the previous page is switched off last, so equal numbers would leave
// the shown page unable to scroll.
void Main::ResetPages(engine::PagedView& view, int current, int previous) {
    // Gives null for a page the view has no object for, so either number may point to no page.
    const auto scrollOf = [&view](int page) -> engine::ScrollRect* {
        engine::GameObject* object = view.Page(page);
        return object && object->GetChild(0) ? object->GetChild(0)->GetComponent<engine::ScrollRect>() : nullptr;
    };
    if (engine::ScrollRect* scroll = scrollOf(current)) scroll->vertical = true;
    if (engine::ScrollRect* scroll = scrollOf(previous)) {
        scroll->vertical = false;
        // The movement is stopped before the content is put back, or leftover momentum could carry
        // it away from the top again.
        scroll->StopMovement();
        if (engine::RectTransform* content = scroll->content.Get()) content->SetAnchoredPosition({0, 0});
    }
}

void Main::GotoTop(engine::RectTransform& content) { content.SetAnchoredPosition({0, 0}); }

// Repaints an item from the present state and stores nothing, so it can be called at any time. The
// download queue is asked first: a content still in it shows its cancel icon whatever is on the
// device.
void Main::PaintItem(Character& content) {
    engine::GameObject* item = content.ItemUI();
    if (!item) return;
    ShowThumbnail(item->FindChild("Thumb"), content.ThumbFilePath());
    SetActive(item->FindChild("LockIcon"), false);
    if (downloadQueue.Contains(content))
        ShowQueued(content);
    else if (content.IsAlreadyDownloaded())
        ShowIcons(item, false, true, false, false);
    else
        ShowNotDownloaded(content);
}

// The bar starts empty. Repainting a content that is partly downloaded therefore also empties its
// bar until the next ShowProgress.
void Main::ShowQueued(Character& content) {
    ShowIcons(content.ItemUI(), false, false, true, true);
    ScaleBar(content.ItemUI(), 0);
}

void Main::ShowNotDownloaded(Character& content) { ShowIcons(content.ItemUI(), true, false, false, false); }

void Main::ShowProgress(Character& content, float progress) { ScaleBar(content.ItemUI(), progress); }

void Main::UIRefresh() {
    for (Category* category : callCategory) UIRefresh(*category);
    for (Category* category : songCategory) UIRefresh(*category);
}

// Repaints the download-all button and then each content of the category, which is how deleted
// contents get their download icon back.
void Main::UIRefresh(Category& category) {
    AllDownloadCheck3(category);
    for (Character* content : ContentsOf(category)) PaintItem(*content);
}

// An empty list gives true, so a category without contents counts as fully downloaded.
bool Main::AllDownloadCheck(const std::vector<Character*>& contents) {
    for (const Character* content : contents)
        if (!content->IsAlreadyDownloaded()) return false;
    return true;
}

bool Main::GetAllDownloadStatus(const Category& category) const { return AllDownloadCheck(ContentsOf(category)); }

// Compares categories by address, not by id. The reference returned points into callPages or
// songPages and is good only until ListSetting clears and refills them.
const std::vector<Character*>& Main::ContentsOf(const Category& category) const {
    for (const std::vector<PageData>* pages : {&callPages, &songPages})
        for (const PageData& page : *pages)
            if (page.category == &category) return page.contents;
    // One lasting empty list, so that a reference can be returned for a category that has no page.
    static const std::vector<Character*> none;
    return none;
}

// Paints the button's resting state, either ready to download or done, and always hides the cancel
// icon. AllDownloadCheck2 therefore checks for a running download-all before it comes here.
void Main::AllDownloadCheck3(Category& category) {
    engine::GameObject* button = category.ItemUI();
    if (!button) return;
    const bool all = GetAllDownloadStatus(category);
    if (engine::Image* image = button->GetComponent<engine::Image>()) {
        const float shade = all ? kAllDownloadedGrey : 1.0f;
        // Only the colour changes; the alpha set in the template is kept.
        image->color = {shade, shade, shade, image->color.a};
    }
    SetActive(button->FindChild("DownIcon"), !all);
    SetActive(button->FindChild("CancelIcon"), false);
    SetActive(button->FindChild("DoneIcon"), all);
}

Category* Main::CategoryOf(const Character& content) const {
    const std::vector<Category*>& categories =
        content.Type() == VxNetwork::CategoryType::CALL ? callCategory : songCategory;
    // The cast turns a negative number into a very large one, so the single range check below also
    // catches a content that was given -1 as its category number.
    const auto index = static_cast<std::size_t>(content.GetCategoryNum());
    return index < categories.size() ? categories[index] : nullptr;
}

// Brings the button of the content's category up to date after a change to that content, and ends
// the category's download-all once none of its contents is queued.
void Main::AllDownloadCheck2(Character& data) {
    Category* category = CategoryOf(data);
    if (!category) return;
    engine::log::Info("down check == {0}", ContentsOf(*category).size());
    // A download-all still running keeps its cancel button.
    if (category->IsDownloading()) {
        // The content passed in counts too: it must have left the queue before this call, or the
        // last download of a run would not end it.
        for (Character* content : ContentsOf(*category))
            if (downloadQueue.Contains(*content)) return;
        category->SetIsDownloading(false);
    }
    AllDownloadCheck3(*category);
}

// Swaps the two icons and leaves the shade and the done icon alone. A category without a button is
// passed over by the helpers.
void Main::ShowCancelAll(Category& category, bool cancelAll) {
    engine::GameObject* button = category.ItemUI();
    SetActive(Child(button, "DownIcon"), !cancelAll);
    SetActive(Child(button, "CancelIcon"), cancelAll);
}
