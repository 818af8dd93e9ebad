#pragma once
// The parental gate: three colour buttons (red, yellow, blue) and an instruction naming one of
// them, chosen at random each time; only holding the named button for 3 seconds passes, with
// a countdown of the seconds left. The main screen places the template "UI/Popup/PopupKidsLock"
// and opens the settings from UnlockComplete, which is raised at the end of the closing run.
//
// The buttons' ButtonLongPress events are wired in the template: press-down to PressRedBtn,
// PressYellowBtn or PressBlueBtn, release and pointer-leave to ExitBtn with the button's colour.
// Once the popup is closing (close button, back key, or the hold done) nothing counts any more,
// even while a finger still holds a button, and releasing one colour only ends that colour's
// hold. Main thread only.
#include "ui/BaseUI.h"

#include "engine/scene/Object.h"
#include "engine/templates/Event.h"

#include <functional>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

class PopupKidsLock : public BaseUI {
public:
    static constexpr int kRed = 0;
    static constexpr int kYellow = 1;
    static constexpr int kBlue = 2;
    static constexpr float kHoldSeconds = 3;

    void PressRedBtn() { Press(kRed); }
    void PressYellowBtn() { Press(kYellow); }
    void PressBlueBtn() { Press(kBlue); }
    // The button of colour `colour` (0 red, 1 yellow, 2 blue) was released or left.
    void ExitBtn(int colour);
    void ClickCloseBtn();
    void PopupAnimationEnd();
    void Release() override;

    // The colour word of the message table for a colour: "빨간", "노란", "파란".
    static const char* ColourWord(int colour);
    // Where the named colour comes from; tests fix it. Empty: uniformly random 0, 1 or 2.
    static void SetColourChoiceForTesting(std::function<int()> choose);

    bool isBackClick = false;
    bool isUnlockComplete = false;
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::GameObject> parent;
    engine::Handle<engine::GameObject> count;
    engine::Handle<engine::Text> colorText;
    std::vector<engine::Handle<engine::GameObject>> counts;
    float time = kHoldSeconds;
    bool isPress = false;
    int btnType = kRed;
    engine::Event<> UnlockComplete;

protected:
    void Start() override;
    void Update() override;

private:
    void Press(int colour);
    void EndHold();
    void Close();
    void ShowCountdown();
};
