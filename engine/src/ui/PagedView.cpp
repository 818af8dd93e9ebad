/*
 * Shows the content's children as a row of equally wide pages, numbered from 1, and brings the
 * current one to the middle of the view. SetPage and the end of a drag choose the page through
 * ChangePage, which also notifies listeners. The content then jumps there at once or glides there
 * over calls to Settle, which redoes the layout each time.
 */
#include "engine/ui/PagedView.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const ComponentRegistration<PagedView, ScrollRect> kPagedView("PagedView", [](TypeBuilder<PagedView>& type) {
    type.Field("pageWidth", &PagedView::pageWidth)
        .Field("flickSpeed", &PagedView::flickSpeed)
        .Field("snapDuration", &PagedView::snapDuration)
        .Field("onPageChanged", &PagedView::onPageChanged);
});

}  // namespace

PagedView::PagedView() {
    // Pages move sideways only, and Settle brings the content to rest in place of inertia.
    vertical = false;
    inertia = false;
}

std::vector<GameObject*> PagedView::Pages() const {
    std::vector<GameObject*> pages;
    if (const RectTransform* holder = content.Get())
        for (GameObject* child : holder->GetGameObject().Children())
            if (child->ActiveSelf() && child->GetRectTransform()) pages.push_back(child);
    return pages;
}

int PagedView::PageCount() const { return static_cast<int>(Pages().size()); }

GameObject* PagedView::Page(int page) const {
    const std::vector<GameObject*> pages = Pages();
    return page >= 1 && page <= static_cast<int>(pages.size()) ? pages[static_cast<std::size_t>(page - 1)] : nullptr;
}

void PagedView::AddPage(GameObject& page) {
    RectTransform* holder = content.Get();
    if (!holder) return;
    page.SetParent(&holder->GetGameObject(), ParentMode::KeepLocal);
    LayOutPages();
    // A drag or a running snap already controls the position and must not be disturbed.
    if (!IsDragging() && !snapping_) PlaceContentX(ContentXFor(CurrentPage()));
}

// current_ can exceed the count after pages go away, so it is capped on reading. With no pages the
// result is 0.
int PagedView::CurrentPage() const { return std::min(current_, PageCount()); }

float PagedView::PageWidth() const {
    if (pageWidth > 0) return pageWidth;
    return ViewInContentSpace().width;
}

void PagedView::LayOutPages() {
    RectTransform* holder = content.Get();
    if (!holder) return;
    const std::vector<GameObject*> pages = Pages();
    const float width = PageWidth();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        RectTransform& rect = *pages[i]->GetRectTransform();
        // Anchored to the parent's left edge and stretched over its height, so only the width and
        // x offset are set.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 1});
        rect.SetPivot({0, 0.5f});
        rect.SetSizeDelta({width, 0});
        rect.SetAnchoredPosition({static_cast<float>(i) * width, 0});
    }
    // The content spans the pages, from where it starts.
    const float span = static_cast<float>(pages.size()) * width;
    // Moves only the right edge: content 300 wide with three pages of 200 grows by 300.
    holder->SetOffsetMax(holder->OffsetMax() + Vector2{span - holder->RectInParent().width, 0});
}

float PagedView::ContentXFor(int page) const {
    const RectTransform* holder = content.Get();
    if (!holder) return 0;
    const Rect view = ViewInContentSpace();
    const float width = PageWidth();
    // The left edge the content needs for this page to be centred. With a view from 0 to 400 and
    // pages 300 wide, page 2 needs 50 - 300 = -250.
    const float wantedMin = view.x + (view.width - width) / 2 - static_cast<float>(std::max(page, 1) - 1) * width;
    // Shifts the current position by the distance between the wanted and actual left edges, which
    // works for any pivot or anchor.
    return holder->AnchoredPosition().x + wantedMin - holder->RectInParent().x;
}

void PagedView::PlaceContentX(float x) {
    if (RectTransform* holder = content.Get()) holder->SetAnchoredPosition({x, holder->AnchoredPosition().y});
}

void PagedView::ChangePage(int page) {
    const int count = PageCount();
    if (count == 0) return;
    page = std::clamp(page, 1, count);
    const int shown = CurrentPage();
    // Stored even when the shown page stays the same, because current_ may have been above the
    // count.
    current_ = page;
    if (page == shown) return;
    previous_ = shown;
    // Both page fields are updated first, so a listener that reads them or changes the page again
    // sees the new state.
    onPageChanged.Invoke(page, shown);
}

void PagedView::SetPage(int page, PageMove move) {
    ChangePage(page);
    if (!content) return;
    StopMovement();
    if (move == PageMove::Immediate) {
        snapping_ = false;
        LayOutPages();
        PlaceContentX(ContentXFor(CurrentPage()));
        return;
    }
    snapping_ = true;
    // The glide starts from wherever the content is now, even in the middle of an earlier one.
    snapFrom_ = content->AnchoredPosition().x;
    snapElapsed_ = 0;
}

void PagedView::OnBeginDrag(const PointerEventData& data) {
    snapping_ = false;
    ScrollRect::OnBeginDrag(data);
}

void PagedView::OnEndDrag(const PointerEventData& data) {
    ScrollRect::OnEndDrag(data);
    const float width = PageWidth();
    if (!content || width <= 0) return;
    // Rounds to the nearest page: with page 1 at x 50, content at -350 and width 300, 400 / 300
    // rounds to 1, giving page 2.
    int page = static_cast<int>(std::lround((ContentXFor(1) - content->AnchoredPosition().x) / width)) + 1;
    // A quick flick turns at least one page: the content moving left shows the next one.
    if (page == CurrentPage() && std::abs(Velocity().x) >= flickSpeed) page += Velocity().x < 0 ? 1 : -1;
    SetPage(page);
}

void PagedView::Start() {
    LayOutPages();
    PlaceContentX(ContentXFor(CurrentPage()));
}

Vector2 PagedView::Clamp(Vector2 anchoredPosition) const {
    const int count = std::max(PageCount(), 1);
    // Later pages need a smaller x, so the last page gives the lower bound. With no pages both
    // bounds are those of page 1.
    return {std::clamp(anchoredPosition.x, ContentXFor(count), ContentXFor(1)), anchoredPosition.y};
}

void PagedView::Settle(float deltaTime) {
    LayOutPages();
    const float target = ContentXFor(CurrentPage());
    if (!snapping_) {
        // Outside a snap the page is put back in place, so it stays centred when the view or the
        // pages change size.
        PlaceContentX(target);
        return;
    }
    snapElapsed_ += deltaTime;
    // A duration of zero or less finishes the glide on the first call.
    const float progress = snapDuration > 0 ? std::min(snapElapsed_ / snapDuration, 1.0f) : 1.0f;
    // Starts fast and slows towards the end: at half the time, 1 - 0.5 cubed = 0.875 of the way is
    // done.
    const float eased = 1 - std::pow(1 - progress, 3.0f);
    PlaceContentX(snapFrom_ + (target - snapFrom_) * eased);
    if (progress >= 1) snapping_ = false;
}

}  // namespace engine
