#include "ui/Tutorial.h"

#include "persist/SaveManager.h"
#include "ui/ClickSound.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PagedView.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <string>

namespace {
const engine::ComponentRegistration<Tutorial> kTutorial("Tutorial", [](auto& type) {
    type.Operation("ClickPrev", &Tutorial::ClickPrev)
        .Operation("ClickNext", &Tutorial::ClickNext)
        .Operation("ClickEnd", &Tutorial::ClickEnd)
        .Field("pageView", &Tutorial::pageView)
        .Field("toggles", &Tutorial::toggles)
        .Field("prevBtn", &Tutorial::prevBtn)
        .Field("nextBtn", &Tutorial::nextBtn)
        .Field("endBtn", &Tutorial::endBtn);
});

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

std::string PageName(const engine::PagedView& view, int page) {
    const engine::GameObject* object = view.Page(page);
    return object ? object->Name() : "(none)";
}
}  // namespace

void Tutorial::Awake() {
    if (pageView)
        pageView->onPageChanged.AddListener(
            engine::Bind(engine::Handle<Tutorial>(this), [](Tutorial& tutorial, int current, int previous) {
                tutorial.PageChangedEvent(current, previous);
            }));
}

void Tutorial::Start() { ShowPage(CurrentPage()); }

int Tutorial::CurrentPage() const { return pageView ? std::max(pageView->CurrentPage(), 1) : 1; }

void Tutorial::ShowPage(int page) {
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (toggles[i]) toggles[i]->SetIsOnWithoutNotify(page == static_cast<int>(i) + 1);
    Show(prevBtn, page > 1);
    Show(nextBtn, page < kPageCount);
    Show(endBtn, page >= kPageCount);
}

void Tutorial::PageChangedEvent(int page0, int page1) {
    const int page = CurrentPage();
    if (pageView) engine::log::Info("PageChangedEvent == {0}, {1}, {2}", PageName(*pageView, page0), PageName(*pageView, page1), page);
    ShowPage(page);
}

void Tutorial::ClickPrev() {
    const int page = CurrentPage();
    if (page > 1 && pageView) pageView->SetPage(page - 1);
}

void Tutorial::ClickNext() {
    const int page = CurrentPage();
    if (page < kPageCount && pageView) pageView->SetPage(page + 1);
}

void Tutorial::ClickEnd() {
    SaveManager::Instance().SetShowTutorial(true);
    SaveManager::Instance().Save();
    engine::log::Info("Tutorial done");
    ClickSound::Play();
    // Its pictures go with it: the built-in resources keep an asset only while something uses it.
    engine::Destroy(&GetGameObject());
}
