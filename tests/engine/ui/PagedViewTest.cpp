/*
 * Checks that a paged view turns pages by drags and by code, reports the changes and lays its
 * pages out. The fixture builds the view by hand, with three pages as wide as the viewport, and
 * records page changes as (current, previous) pairs. Drags are given in screen pixels. The tests
 * read a page's screen position straight after the release, or call Settle first to let the snap
 * finish.
 */
#include "UiTest.h"
#include "engine/ui/DragPassThrough.h"
#include "engine/ui/PagedView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiQueries.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Change = std::pair<int, int>;

class PagedViewTest : public UiTest {
protected:
    // A 600 x 800 paged view at (100, 200) with three pages; page 1 holds a vertical list.
    void SetUp() override {
        GameObject& view = Add(canvas, "Pager", AtTopLeft(100, 200, 600, 800));
        pager = &view.AddComponent<PagedView>();
        GameObject& viewport = Add(view, "Viewport", Stretched());
        viewport.AddComponent<RectMask>();
        // Tied to the viewport's left edge over its full height, with the pivot on that edge, so
        // the content starts flush with the first page.
        GameObject& holder = Add(viewport, "Content", Layout().Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).Size({0, 0}));
        pager->content = holder.GetRectTransform();
        pager->viewport = viewport.GetRectTransform();
        for (int i = 1; i <= 3; ++i) Paint(Add(holder, "Page" + std::to_string(i)), {1, 1, 1, 1});

        // Page looks the pages up, so content has to be set and filled by now.
        GameObject& list = Add(*pager->Page(1), "List", Stretched());
        Paint(list, {1, 1, 1, 1});
        listScroll = &list.AddComponent<ScrollRect>();
        // The list moves only up and down and stops with the pointer, which leaves sideways drags
        // to the pager.
        listScroll->horizontal = false;
        listScroll->inertia = false;
        // 2000 tall in a view of 800 and fixed at the top, which leaves 1200 to scroll.
        listScroll->content = Add(list, "Items", Layout().Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 2000})).GetRectTransform();

        pager->onPageChanged.AddListener([this](int current, int previous) { changes.emplace_back(current, previous); });
        Step(kFrame);
    }

    // Left edge on screen. The viewport starts at x = 100, so a full-width page in view reads 100
    // at rest.
    float PageX(int page) const { return ScreenRect(*pager->Page(page)).x; }
    void Settle() { Steps(30, kFrame); }

    PagedView* pager = nullptr;
    ScrollRect* listScroll = nullptr;
    std::vector<Change> changes;
};

TEST_F(PagedViewTest, PagesLieSideBySideWithTheFirstShown) {
    EXPECT_EQ(pager->PageCount(), 3);
    EXPECT_EQ(pager->CurrentPage(), 1);
    EXPECT_EQ(pager->PreviousPage(), 0);
    ExpectNear(ScreenRect(*pager->Page(1)), {100, 200, 600, 800}, "page 1");
    // Page n starts at 100 + (n - 1) * 600, which gives 1300 for page 3. Numbers count from 1, and
    // those just outside the range give null.
    ExpectNear(ScreenRect(*pager->Page(3)), {1300, 200, 600, 800}, "page 3");
    EXPECT_EQ(pager->Page(0), nullptr);
    EXPECT_EQ(pager->Page(4), nullptr);
}

TEST_F(PagedViewTest, AReleasePastHalfAPageSnapsToTheNextAndReportsTheChange) {
    // 400 of 600 pixels is past the half of 300. The change is reported on release, before the
    // page has slid into place.
    Drag({650, 600}, {250, 600}, 8);
    EXPECT_EQ(pager->CurrentPage(), 2);
    EXPECT_EQ(pager->PreviousPage(), 1);
    EXPECT_THAT(changes, ElementsAre(Change{2, 1}));
    Settle();
    EXPECT_NEAR(PageX(2), 100, 1e-3f);
}

TEST_F(PagedViewTest, AShortSlowDragSnapsBack) {
    // 200 pixels is short of half a page, and eight steps keep the drag slow enough not to count
    // as a flick.
    Drag({650, 600}, {450, 600}, 8);
    EXPECT_EQ(pager->CurrentPage(), 1);
    EXPECT_THAT(changes, IsEmpty());
    const float released = PageX(1);
    Step(kFrame);
    EXPECT_GT(PageX(1), released) << "on its way back";
    EXPECT_LT(PageX(1), 100);
    Settle();
    EXPECT_NEAR(PageX(1), 100, 1e-3f);
}

TEST_F(PagedViewTest, AQuickFlickTurnsAPageEitherWay) {
    // Only 60 pixels, a tenth of a page, but made in two steps and let go while moving, so speed
    // turns the page here, not distance.
    Drag({650, 600}, {590, 600}, 2, Release::Moving);
    EXPECT_THAT(changes, ElementsAre(Change{2, 1}));
    Settle();
    Drag({200, 600}, {260, 600}, 2, Release::Moving);
    EXPECT_THAT(changes, ElementsAre(Change{2, 1}, Change{1, 2}));
}

TEST_F(PagedViewTest, DragsStopAtTheFirstAndLastPages) {
    Drag({200, 600}, {600, 600}, 8, Release::Moving);
    // Read without Settle, so the page must already be at the edge when the drag ends.
    EXPECT_NEAR(PageX(1), 100, 1e-3f) << "nothing before page 1";
    EXPECT_THAT(changes, IsEmpty());
    pager->SetPage(3, PageMove::Immediate);
    Drag({650, 600}, {150, 600}, 8, Release::Moving);
    EXPECT_NEAR(PageX(3), 100, 1e-3f) << "nothing after page 3";
    EXPECT_THAT(changes, ElementsAre(Change{3, 1}));
}

TEST_F(PagedViewTest, SetPageClampsAnimatesOrJumps) {
    pager->SetPage(3);
    EXPECT_THAT(changes, ElementsAre(Change{3, 1}));
    Step(kFrame);
    EXPECT_GT(PageX(3), 100) << "animated";
    Settle();
    EXPECT_NEAR(PageX(3), 100, 1e-3f);
    // Clamped to 3, the current page, so neither this call nor the next reports a change.
    pager->SetPage(9);
    pager->SetPage(3);
    EXPECT_EQ(changes.size(), 1u) << "already there";
    pager->SetPage(1, PageMove::Immediate);
    // No frame runs in between: an immediate move has placed the page when SetPage returns.
    EXPECT_NEAR(PageX(1), 100, 1e-3f);
    EXPECT_EQ(pager->PreviousPage(), 3);
}

TEST_F(PagedViewTest, AddedPagesGoLastAndANarrowerPageWidthLetsNeighboursShow) {
    GameObject& extra = Add(canvas, "Extra");
    pager->AddPage(extra);
    EXPECT_EQ(pager->PageCount(), 4);
    EXPECT_EQ(pager->Page(4), &extra);
    // The fourth page starts at 100 + 3 * 600 = 1900, and it is there without a frame having run.
    ExpectNear(ScreenRect(extra), {1900, 200, 600, 800}, "laid out as the last page");

    pager->pageWidth = 400;
    // pageWidth is a plain field, so the new width is laid out by the next frame. A page of 400 is
    // centred in 600 at 100 + (600 - 400) / 2 = 200. Page 2 follows at 600, and the viewport ends
    // at 700, so 100 pixels of it show.
    Step(kFrame);
    ExpectNear(ScreenRect(*pager->Page(1)), {200, 200, 400, 800}, "page 1 centred");
    EXPECT_NEAR(PageX(2), 600, 1e-3f) << "page 2 peeks in";
}

TEST_F(PagedViewTest, VerticalDragsOnAPageScrollItAndSidewaysDragsTurnThePage) {
    Drag({400, 900}, {400, 500}, 8);
    EXPECT_GT(listScroll->content->AnchoredPosition().y, 0);
    EXPECT_THAT(changes, IsEmpty());
    // Also starts over the list, but moves 400 sideways against 20 down, so the small drift does
    // not keep the page from turning.
    Drag({650, 600}, {250, 620}, 8);
    EXPECT_THAT(changes, ElementsAre(Change{2, 1}));
}

TEST_F(PagedViewTest, WithoutHorizontalScrollingDragsDoNotPage) {
    pager->horizontal = false;
    // Long and quick enough to turn a page otherwise, so only the switched-off direction holds it
    // back.
    Drag({650, 600}, {250, 600}, 8, Release::Moving);
    EXPECT_THAT(changes, IsEmpty());
    EXPECT_NEAR(PageX(1), 100, 1e-3f);
}

}  // namespace
}  // namespace engine::test
