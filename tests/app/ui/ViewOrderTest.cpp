// Popups and pages draw in the order they opened: a view opened later is above every view opened
// before it, whatever the sorting orders of their templates and wherever they were placed.
#include "support/UiTestEnvironment.h"
#include "ui/UiTemplates.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/UiQueries.h"

#include <algorithm>

namespace {

class ViewOrderTest : public UiTestEnvironment {
protected:
    ViewOrderTest() {
        // Two panels of the main canvas, as a screen has them: the earlier one is drawn first.
        for (const char* name : {"Early", "Late"}) {
            engine::GameObject& panel = mainCanvas->CreateChild(name, engine::TransformKind::Rect);
            panel.GetRectTransform()->SetAnchorMin({0, 0});
            panel.GetRectTransform()->SetAnchorMax({1, 1});
            panel.GetRectTransform()->SetSizeDelta({0, 0});
        }
    }
    // Opens the template under `parent` ("" for no parent: a canvas of its own).
    engine::GameObject& OpenView(const std::string& name, const std::string& parent) {
        engine::GameObject* under = parent.empty() ? nullptr : parent == "MainCanvas" ? mainCanvas : &Child(*mainCanvas, parent);
        engine::GameObject* view = UiTemplates::Instantiate(name, under);
        if (!view) throw std::runtime_error(name + " did not open");
        view->SetActive(true);
        RunFor(1);
        return *view;
    }
    // Where the view's root comes in the drawing order (later is above).
    static std::ptrdiff_t DrawnAt(const engine::GameObject& view) {
        const std::vector<engine::DrawnUiObject> drawn = engine::UiObjectsInDrawingOrder();
        const auto found = std::find_if(drawn.begin(), drawn.end(),
                                        [&](const engine::DrawnUiObject& entry) { return entry.object == &view; });
        return found == drawn.end() ? -1 : found - drawn.begin();
    }
    static bool IsWithin(const engine::GameObject* object, const engine::GameObject& root) {
        for (; object; object = object->Parent())
            if (object == &root) return true;
        return false;
    }
};

TEST_F(ViewOrderTest, AViewOpenedLaterIsAboveEveryViewOpenedBefore) {
    struct Case {
        const char* name;
        const char* first;
        const char* firstParent;
        const char* second;
        const char* secondParent;
    } const cases[] = {
        {"a common popup over the event popup", "UI/Popup/PopupEvent", "MainCanvas", "UI/Popup/PopupMainCommon", "MainCanvas"},
        {"a page over a popup of a higher template order", "UI/Popup/PopupEvent", "MainCanvas", "UI/Setting/Setting", "MainCanvas"},
        {"over a view placed later in the tree", "UI/Popup/PopupEvent", "Late", "UI/Popup/PopupCommon", "Early"},
        {"both without a parent", "UI/Popup/PopupEvent", "", "UI/Setting/Setting", ""},
        {"a placed view over one without a parent", "UI/Popup/PopupCommon", "", "UI/Popup/PopupMainCommon", "Early"},
        {"the gate over a page", "UI/Setting/Setting", "Late", "UI/Popup/PopupKidsLock", "Early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& first = OpenView(c.first, c.firstParent);
        engine::GameObject& second = OpenView(c.second, c.secondParent);
        EXPECT_GT(DrawnAt(second), DrawnAt(first));
        EXPECT_GE(DrawnAt(first), 0);
        // A finger in the middle of the screen reaches the later view.
        const engine::GameObject* hit = engine::RaycastUi({400, 640});
        EXPECT_TRUE(IsWithin(hit, second)) << "hit: " << (hit ? hit->Name() : "nothing");
        engine::DestroyImmediate(&second);
        engine::DestroyImmediate(&first);
        DalboVx::Instance().GetViews().clear();
        Frame();
    }
}

TEST_F(ViewOrderTest, AViewOpenedAfterOthersClosedIsAboveTheOnesLeft) {
    engine::GameObject& bottom = OpenView("UI/Popup/PopupEvent", "Late");
    engine::GameObject& middle = OpenView("UI/Setting/Setting", "");
    engine::GameObject& top = OpenView("UI/Popup/PopupCommon", "Early");
    EXPECT_LT(DrawnAt(bottom), DrawnAt(middle));
    EXPECT_LT(DrawnAt(middle), DrawnAt(top));
    DalboVx::Instance().RemoveView(top);
    engine::DestroyImmediate(&top);
    engine::GameObject& next = OpenView("UI/Popup/PopupMainCommon", "MainCanvas");
    EXPECT_LT(DrawnAt(middle), DrawnAt(next));
    EXPECT_TRUE(IsWithin(engine::RaycastUi({400, 640}), next));
}

}  // namespace
