/*
 * Runs the hold-to-unlock gate as a small state machine. Start picks the colour, Press arms the
 * countdown, Update runs it down, and ExitBtn or ClickCloseBtn cancels it. A finished hold and a
 * cancelled popup both leave through Close, and PopupAnimationEnd tells them apart by
 * isUnlockComplete.
 */
#include "ui/PopupKidsLock.h"

#include "core/Constants.h"
#include "ui/PopupAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <random>

namespace {
const engine::ComponentRegistration<PopupKidsLock, BaseUI> kPopupKidsLock("PopupKidsLock", [](auto& type) {
    type.Operation("PressRedBtn", &PopupKidsLock::PressRedBtn)
        .Operation("PressYellowBtn", &PopupKidsLock::PressYellowBtn)
        .Operation("PressBlueBtn", &PopupKidsLock::PressBlueBtn)
        .Operation("ExitBtn", &PopupKidsLock::ExitBtn)
        .Operation("ClickCloseBtn", &PopupKidsLock::ClickCloseBtn)
        .Operation("PopupAnimationEnd", &PopupKidsLock::PopupAnimationEnd)
        .Field("anim", &PopupKidsLock::anim)
        .Field("parent", &PopupKidsLock::parent)
        .Field("count", &PopupKidsLock::count)
        .Field("colorText", &PopupKidsLock::colorText)
        .Field("UnlockComplete", &PopupKidsLock::UnlockComplete);
});

// A function-local static is created on first use, and the one override is shared by all popups of
// this type.
std::function<int()>& ColourChoice() {
    static std::function<int()> choose;
    return choose;
}

int RandomColour() {
    if (ColourChoice()) return ColourChoice()();
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are inclusive, so kRed to kBlue covers 0, 1 and 2.
    return std::uniform_int_distribution<int>(PopupKidsLock::kRed, PopupKidsLock::kBlue)(generator);
}

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

const char* PopupKidsLock::ColourWord(int colour) {
    switch (colour) {
        case kYellow: return Constants::_yellow;
        case kBlue: return Constants::_blue;
        default: return Constants::_red;
    }
}

void PopupKidsLock::SetColourChoiceForTesting(std::function<int()> choose) { ColourChoice() = std::move(choose); }

void PopupKidsLock::Start() {
    PushView();
    PopupAnimation::Open(anim.Get());
    btnType = RandomColour();
    engine::log::Info("btnType == {0}", btnType);
    if (colorText) colorText->text = ColourWord(btnType);
    // The order Count1 to Count3 matters, since ShowCountdown compares the index with the whole
    // seconds left. A missing child leaves an empty handle, which Show skips.
    counts.clear();
    for (const char* name : {"Count1", "Count2", "Count3"}) counts.emplace_back(count ? count->FindChild(name) : nullptr);
}

void PopupKidsLock::Press(int colour) {
    // Another colour's button does nothing, and a press during closing cannot restart the
    // countdown.
    if (colour != btnType || isBackClick) return;
    Show(count, true);
    isUnlockComplete = false;
    isPress = true;
    time = kHoldSeconds;
    ShowCountdown();
}

void PopupKidsLock::ExitBtn(int colour) {
    if (colour == btnType) EndHold();
}

void PopupKidsLock::EndHold() {
    isPress = false;
    Show(count, false);
}

void PopupKidsLock::Update() {
    if (!isPress || isBackClick) return;
    time -= engine::Time::DeltaTime();
    if (time > 0) {
        ShowCountdown();
        return;
    }
    EndHold();
    // Set before Close, because Close calls PopupAnimationEnd directly when no animation can play,
    // and that reads the flag.
    isUnlockComplete = true;
    Close();
}

void PopupKidsLock::ShowCountdown() {
    // Truncation picks the digit: 2.4 seconds left gives 2, which shows Count3, and 0.7 gives 0,
    // which shows Count1.
    const int second = static_cast<int>(time);
    for (std::size_t i = 0; i < counts.size(); ++i) Show(counts[i], static_cast<int>(i) == second);
}

void PopupKidsLock::ClickCloseBtn() {
    if (isBackClick) return;
    // A finger may still hold the named button: the hold ends here, so the closing run can
    // never turn into an unlock.
    EndHold();
    Close();
}

void PopupKidsLock::Close() {
    // Must be set first: PopupAnimationEnd, possibly called on the next line, closes the view only
    // when it is true.
    isBackClick = true;
    if (!PopupAnimation::Close(anim.Get())) PopupAnimationEnd();
}

void PopupKidsLock::Release() {
    if (MarkRelease()) ClickCloseBtn();
}

void PopupKidsLock::PopupAnimationEnd() {
    // The listeners run before the view is closed.
    if (isUnlockComplete) UnlockComplete.Invoke();
    if (!isBackClick) return;
    CloseView(parent.Get());
}
