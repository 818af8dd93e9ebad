#pragma once
// A horizontal scroll view of pages. The active children of `content` are the pages, laid out
// side by side, each `pageWidth` wide (0: the viewport's width) and as tall as the content;
// page n (counting from 1) is shown centred in the viewport. A drag moves the pages between the
// first and the last; on release the view snaps to the nearest page, or to the next one in the
// drag's direction after a quick flick (release speed of at least `flickSpeed`). A change of
// page raises onPageChanged(current, previous) at once; the snap takes `snapDuration` seconds.
// Registered as "PagedView" with ScrollRect's fields ("horizontal" off stops paging by drags;
// "vertical" is not used) and "pageWidth", "flickSpeed", "snapDuration", "onPageChanged";
// main thread only.
#include "engine/templates/Event.h"
#include "engine/ui/ScrollRect.h"

#include <vector>

namespace engine {

enum class PageMove { Animated, Immediate };

class PagedView : public ScrollRect {
public:
    PagedView();

    float pageWidth = 0;  // reference pixels
    float flickSpeed = 600;  // reference pixels per second
    float snapDuration = 0.25f;
    Event<int, int> onPageChanged;

    int PageCount() const;
    // Page `page` (from 1), or nullptr.
    GameObject* Page(int page) const;
    // Moves `page` under the content as the last page.
    void AddPage(GameObject& page);

    // The page shown or being snapped to: 1..PageCount(), 0 without pages.
    int CurrentPage() const;
    // The page shown before the last change; 0 before any change.
    int PreviousPage() const { return previous_; }
    // Shows page `page` (clamped to the pages there are).
    void SetPage(int page, PageMove move = PageMove::Animated);

    void OnBeginDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

protected:
    void Start() override;
    Vector2 Clamp(Vector2 anchoredPosition) const override;
    void Settle(float deltaTime) override;

private:
    std::vector<GameObject*> Pages() const;
    float PageWidth() const;
    void LayOutPages();
    // The content's anchored x at which page `page` is centred in the viewport.
    float ContentXFor(int page) const;
    void ChangePage(int page);
    void PlaceContentX(float x);

    int current_ = 1;
    int previous_ = 0;
    bool snapping_ = false;
    float snapFrom_ = 0;
    float snapElapsed_ = 0;
};

}  // namespace engine
