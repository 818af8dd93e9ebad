#pragma once
// The first-run tutorial: five pages in a paged view with a page indicator each and the
// previous, next and end buttons (page 1: next; pages 2-4: previous and next; page 5: previous
// and end). End stores that the tutorial has been seen (preference "show_tutorial") and
// destroys the tutorial at the end of the frame. It is not on the view stack: the back key does
// not close it. The main screen places the template "UI/Tutorial/Tutorial" while the preference
// says it has not been seen. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class GameObject;
class PagedView;
class Toggle;
}  // namespace engine

class Tutorial : public engine::Component {
public:
    static constexpr int kPageCount = 5;

    void ClickPrev();
    void ClickNext();
    void ClickEnd();
    // The paged view's page change: `page0` the page now shown, `page1` the one before.
    void PageChangedEvent(int page0, int page1);

    // The page shown (from 1).
    int CurrentPage() const;

    engine::Handle<engine::PagedView> pageView;
    std::vector<engine::Handle<engine::Toggle>> toggles;
    engine::Handle<engine::GameObject> prevBtn;
    engine::Handle<engine::GameObject> nextBtn;
    engine::Handle<engine::GameObject> endBtn;

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowPage(int page);
};
