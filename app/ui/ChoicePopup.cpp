/*
 * Carries a two-way choice from the button press to the callback. Close() stores the choice and
 * starts the closing run, and PopupAnimationEnd() reads it back when that run ends. When there is
 * nothing to animate, Close() calls PopupAnimationEnd() itself, so the popup still answers and
 * goes away.
 */
#include "ui/ChoicePopup.h"

#include "ui/ClickSound.h"
#include "ui/PopupAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
const engine::ComponentRegistration<ChoicePopup, BaseUI> kChoicePopup("ChoicePopup", [](auto& type) {
    type.Operation("ConfirmClick", &ChoicePopup::ConfirmClick)
        .Operation("CancelClick", &ChoicePopup::CancelClick)
        .Operation("PopupAnimationEnd", &ChoicePopup::PopupAnimationEnd)
        .Field("anim", &ChoicePopup::anim)
        .Field("parent", &ChoicePopup::parent)
        .Field("titleText", &ChoicePopup::titleText)
        .Field("messageText", &ChoicePopup::messageText)
        .Field("ClickConfirm", &ChoicePopup::ClickConfirm)
        .Field("ClickCancel", &ChoicePopup::ClickCancel);
});

// Space between two buttons of a row, reference pixels.
constexpr float kRowGap = 32;
}  // namespace

void ChoicePopup::SetTitle(const std::string& title) {
    if (titleText) titleText->text = title;
}

void ChoicePopup::SetMessage(const std::string& message) {
    if (messageText) messageText->text = message;
}

void ChoicePopup::AddClickEvents(PopupEvent confirmEvent, PopupEvent cancelEvent) {
    // Callbacks are added to those already wired, so a second call does not replace the first.
    if (confirmEvent) ClickConfirm.AddListener(std::move(confirmEvent));
    if (cancelEvent) ClickCancel.AddListener(std::move(cancelEvent));
}

void ChoicePopup::Start() {
    PushView();
    PopupAnimation::Open(anim.Get());
}

void ChoicePopup::ConfirmClick() { Close(kConfirm); }

void ChoicePopup::CancelClick() { Close(kCancel); }

void ChoicePopup::Release() {
    // The flag stops only a second back key. The buttons do not set it, so a first back key during
    // a confirm's closing run still changes the choice to cancel.
    if (MarkRelease()) CancelClick();
}

void ChoicePopup::Close(int status) {
    // Both fields are set before the animation is asked to close, because PopupAnimationEnd()
    // depends on them.
    clickStatus = status;
    isBackClick = true;
    const bool animated = PopupAnimation::Close(anim.Get());
    ClickSound::Play();
    if (!animated) PopupAnimationEnd();
}

void ChoicePopup::PopupAnimationEnd() {
    // A callback may open the next popup or leave the scene; this popup is finished first
    // only as far as the stack goes, and its tree goes at the end of the frame.
    if (clickStatus == kConfirm) ClickConfirm.Invoke();
    else ClickCancel.Invoke();
    if (!isBackClick) return;
    // With a null parent, CloseView() destroys this component's own object instead.
    CloseView(parent.Get());
}

void ChoicePopup::ArrangeRow(engine::GameObject* left, engine::GameObject* right) {
    const bool leftShown = left && left->ActiveSelf();
    const bool rightShown = right && right->ActiveSelf();
    auto place = [](engine::GameObject& button, float x) {
        if (engine::RectTransform* rect = button.GetRectTransform())
            rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    };
    auto width = [](engine::GameObject& button) {
        const engine::RectTransform* rect = button.GetRectTransform();
        return rect ? rect->SizeDelta().x : 0.0f;
    };
    if (leftShown && rightShown) {
        // Each button moves out by half its width plus half the gap. With widths 200 and 300 the
        // centres go to -116 and 166, so with centred pivots the inner edges lie at -16 and 16.
        // The gap is centred on x 0, not the row as a whole.
        place(*left, -(width(*left) + kRowGap) / 2);
        place(*right, (width(*right) + kRowGap) / 2);
    } else if (leftShown) {
        place(*left, 0);
    } else if (rightShown) {
        place(*right, 0);
    }
}
