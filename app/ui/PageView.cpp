/*
 * Runs a page from opening to removal and calls OnOpen, OnClosing and OnClosed at the turning
 * points. The back button and the back key both end in ClickBackBtn(), which starts the closing
 * run. PageAnimationEnd() then removes the page, called directly when nothing was animated.
 */
#include "ui/PageView.h"

#include "core/DalboVx.h"
#include "ui/ClickSound.h"
#include "ui/PopupAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace {
const engine::ComponentRegistration<PageView, BaseUI> kPageView("PageView", [](auto& type) {
    type.Operation("ClickBackBtn", &PageView::ClickBackBtn)
        .Operation("PageAnimationEnd", &PageView::PageAnimationEnd)
        .Field("anim", &PageView::anim)
        .Field("safeArea", &PageView::safeArea);
});

// Insets `area` (stretched over its parent) from the parent's edges by the screen's unsafe
// margins, in canvas units.
void FitToSafeArea(engine::GameObject& area) {
    const engine::Screen* screen = engine::Platform().screen;
    engine::RectTransform* rect = area.GetRectTransform();
    if (!screen || !rect) return;
    const engine::Vector2 canvas = screen->CanvasSize();
    const engine::Rect safe = screen->SafeAreaInCanvas();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({safe.x, safe.y});
    // The upper offset is measured from the parent's top right corner, so an inset is negative. On
    // a 1000 by 2000 canvas with a safe area at y 50 and height 1850, the offsets are 50 at the
    // bottom and -100 at the top.
    rect->SetOffsetMax({safe.x + safe.width - canvas.x, safe.y + safe.height - canvas.y});
}
}  // namespace

void PageView::Start() {
    DalboVx::Instance().AddViews(GetGameObject());
    PopupAnimation::Open(anim.Get(), PopupAnimation::kPageState);
    isBackClick = false;
    if (engine::GameObject* area = safeArea.Get()) FitToSafeArea(*area);
    // Comes last, so the page is already on the stack and fitted.
    OnOpen();
}

void PageView::ClickBackBtn() {
    OnClosing();
    // Set before the closing run, because PageAnimationEnd() keeps the page while this is false.
    isBackClick = true;
    const bool animated = PopupAnimation::Close(anim.Get(), PopupAnimation::kPageState);
    ClickSound::Play();
    if (!animated) PageAnimationEnd();
}

void PageView::Release() {
    if (MarkRelease()) ClickBackBtn();
}

void PageView::PageAnimationEnd() {
    // Runs while the page is still on the stack and its object exists.
    OnClosed();
    if (!isBackClick) return;
    if (DalboVx* root = DalboVx::FindInstance()) root->RemoveView(GetGameObject());
    engine::Destroy(&GetGameObject());
}

engine::GameObject* SettingPanel(engine::GameObject* fallback) {
    // A found panel wins over the fallback; the result is null when both are missing.
    if (engine::GameObject* panel = engine::GameObject::Find("SettingPanel")) return panel;
    return fallback;
}
