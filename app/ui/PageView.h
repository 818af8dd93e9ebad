#pragma once
// The life of a full page of the parents' area (Setting, Notice, FAQ, DownloadList):
//
//   first active      pushed on the root's view stack, the opening run of "page_animation",
//                     the content fitted into the screen's safe area, then OnOpen()
//   ClickBackBtn      OnClosing(), isBackClick, the closing run, the click sound
//   Release           (back key) once: ClickBackBtn
//   PageAnimationEnd  (end of the animation) OnClosed(); after the closing run, off the view
//                    stack and destroyed
//
// A page whose animator cannot play closes at once. Main thread only.
#include "ui/BaseUI.h"

#include "engine/scene/Object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class PageView : public BaseUI {
public:
    void ClickBackBtn();
    void Release() override;
    void PageAnimationEnd();

    bool isBackClick = false;
    engine::Handle<engine::Animator> anim;
    // Moved inside the screen's safe area when the page opens (none: nothing moves).
    engine::Handle<engine::GameObject> safeArea;

protected:
    void Start() override;
    virtual void OnOpen() {}
    virtual void OnClosing() {}
    virtual void OnClosed() {}
};

// The scene object that pages and popups of the parents' area open under: "SettingPanel" when
// the scene has one, else `fallback`.
engine::GameObject* SettingPanel(engine::GameObject* fallback);
