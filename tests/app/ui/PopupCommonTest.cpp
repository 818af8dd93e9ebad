/*
 * Opens message popups on the test canvas, presses their buttons or the back key, and checks which
 * callback runs and when. A choice only starts the closing run; the callback comes once that has
 * ended, so the tests look at the state right after the press and again after running half a
 * second. Open popups sit on a shared view stack, whose top is the one the back key closes. The
 * later tests cover the main popup, which picks one of several buttons for each side.
 */
#include "support/UiTestEnvironment.h"
#include "ui/Popups.h"
#include "ui/BaseUI.h"
#include "ui/ClickSound.h"
#include "ui/PopupCommon.h"
#include "ui/PopupMainCommon.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

// The inputs a case can play. Back goes to whatever view is on top, while the two taps go to the
// popup they are given.
enum class Act { TapConfirm, TapCancel, Back };

class PopupCommonTest : public UiTestEnvironment {
protected:
    // Opens a popup whose callbacks only record their names. Empty button texts are passed on as
    // they are, which makes the popup take its own from the message table.
    PopupCommon& Show(int buttonNum, const std::string& confirmText = "", const std::string& cancelText = "") {
        PopupCommon* popup = Popups::ShowMessagePopup(
            mainCanvas, "제목", "내용", [this] { calls.push_back("confirm"); }, [this] { calls.push_back("cancel"); },
            buttonNum, confirmText, cancelText);
        if (!popup) throw std::runtime_error("PopupCommon did not open");
        Frame();  // first active: on the view stack, opening
        return *popup;
    }
    // Plays one input without waiting for the closing run, so that several inputs can land on a
    // popup that is already closing.
    void Do(PopupCommon& popup, Act act) {
        switch (act) {
            case Act::TapConfirm: Tap(*popup.confirmBtn); break;
            case Act::TapCancel: Tap(*popup.cancelBtn); break;
            case Act::Back: BaseUI::ReleaseTopView(); Frame(); break;
        }
    }
    // Names of the callbacks that ran, in order; it shows both which one ran and how often.
    std::vector<std::string> calls;
};

// Each case checks the popup twice: during the closing run, when it must still exist and have
// called nothing, and after it, when it must be gone with exactly one callback made.
TEST_F(PopupCommonTest, ButtonsAndTheBackKeyRunOneCallbackAfterTheClosingRun) {
    struct Case {
        const char* name;
        int buttonNum;
        std::vector<Act> acts;
        bool cancelShown;
        std::vector<std::string> calls;
    };
    // Button numbers outside 1 and 2 are brought into range: 0 shows one button and 3 shows two.
    // While the popup is closing, a later choice replaces the earlier one, so confirm followed by
    // cancel or by the back key ends in a single "cancel".
    const std::vector<Case> cases = {
        {"one button, confirm", 1, {Act::TapConfirm}, false, {"confirm"}},
        {"no button number reads as one", 0, {Act::TapConfirm}, false, {"confirm"}},
        {"one button, back key cancels", 1, {Act::Back}, false, {"cancel"}},
        {"two buttons, cancel", 2, {Act::TapCancel}, true, {"cancel"}},
        {"three reads as two, confirm", 3, {Act::TapConfirm}, true, {"confirm"}},
        {"a second back key does nothing", 2, {Act::Back, Act::Back}, true, {"cancel"}},
        {"a press while closing takes the new choice", 2, {Act::TapConfirm, Act::TapCancel}, true, {"cancel"}},
        {"back after a tap keeps the tap's choice once", 2, {Act::TapConfirm, Act::Back}, true, {"cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker makes the list non-empty from the start, so the check before the end of the
        // run compares against a known entry, and the final one proves that exactly one name was
        // appended after it.
        calls = {"(none)"};
        PopupCommon& popup = Show(c.buttonNum);
        // The handle turns false when the object is destroyed. The popup reference cannot be used
        // for that, as it dangles once the closing run has ended.
        engine::Handle<engine::GameObject> root(popup.GetGameObject());
        EXPECT_TRUE(popup.confirmBtn->ActiveSelf());
        EXPECT_EQ(popup.cancelBtn->ActiveSelf(), c.cancelShown);
        EXPECT_EQ(OpenViews(), 1u);

        for (Act act : c.acts) Do(popup, act);
        EXPECT_THAT(calls, ::testing::ElementsAre("(none)")) << "a callback ran before the closing run ended";
        EXPECT_TRUE(root) << "the popup went before its closing run";
        EXPECT_TRUE(popup.IsClosing());

        // Long enough for the closing run to end, which is when the callback runs, the object goes
        // and the view leaves the stack.
        RunFor(0.5);
        std::vector<std::string> expected = {"(none)"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(calls, expected);
        EXPECT_FALSE(root) << "the popup stays after its closing run";
        EXPECT_EQ(OpenViews(), 0u);
    }
}

TEST_F(PopupCommonTest, EmptyButtonTextsReadFromTheMessageTable) {
    PopupCommon& plain = Show(2);
    EXPECT_EQ(plain.titleText->text, "제목");
    EXPECT_EQ(plain.messageText->text, "내용");
    EXPECT_EQ(plain.confirmText->text, "확인");
    EXPECT_EQ(plain.cancelText->text, "취소");
    EXPECT_EQ(plain.GetGameObject().Parent(), mainCanvas);

    // Opened while the first popup is still there, so the stack holds two at the end; given texts
    // are used in place of those from the table.
    PopupCommon& named = Show(2, "삭제", "닫기");
    EXPECT_EQ(named.confirmText->text, "삭제");
    EXPECT_EQ(named.cancelText->text, "닫기");
    EXPECT_EQ(OpenViews(), 2u);
}

TEST_F(PopupCommonTest, OnlyTheTopmostPopupClosesOnTheBackKey) {
    PopupCommon& below = Show(2);
    PopupCommon& above = Show(2);
    // Returns true when there was a view to close. It affects the upper popup alone, even though
    // both are open.
    ASSERT_TRUE(BaseUI::ReleaseTopView());
    EXPECT_TRUE(above.IsClosing());
    EXPECT_FALSE(below.IsClosing());
    RunFor(0.5);
    EXPECT_EQ(OpenViews(), 1u);
    // The end of the list is the top of the stack, so after the upper popup has gone the lower one
    // is the next to receive the back key.
    EXPECT_EQ(DalboVx::Instance().GetViews().back().Get(), &below.GetGameObject());
    ASSERT_TRUE(BaseUI::ReleaseTopView());
    RunFor(0.5);
    EXPECT_EQ(OpenViews(), 0u);
    EXPECT_FALSE(BaseUI::ReleaseTopView());  // nothing open: the screen handles the key itself
}

// The callback runs while the first popup is being taken down. The new popup must survive that and
// be the only one left on the stack.
TEST_F(PopupCommonTest, ACallbackMayOpenTheNextPopup) {
    PopupCommon* next = nullptr;
    // `next` is captured by reference; this works because the callback runs inside RunFor below,
    // while this local still exists.
    PopupCommon* first = Popups::ShowMessagePopup(
        mainCanvas, "업데이트", "새 버전", [&] { next = Popups::ShowMessagePopup(mainCanvas, "알림", "다음", {}, {}, 1); },
        {}, 2);
    Frame();
    engine::Handle<engine::GameObject> firstRoot(first->GetGameObject());
    Tap(*first->confirmBtn);
    RunFor(0.5);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(firstRoot);
    // Exactly one view: the first popup removed its own entry and not the one its callback had
    // just added.
    ASSERT_EQ(OpenViews(), 1u);
    EXPECT_EQ(DalboVx::Instance().GetViews().back().Get(), &next->GetGameObject());
    Tap(*next->confirmBtn);  // no callbacks given: closing still works
    RunFor(0.5);
    EXPECT_EQ(OpenViews(), 0u);
}

TEST_F(PopupCommonTest, AClickPlaysTheClickSoundObject) {
    PopupCommon& popup = Show(1);
    Tap(*popup.confirmBtn);
    // Looked up by name in the scene, since it is the tap that has to bring the object into being.
    engine::GameObject* sound = engine::GameObject::Find(ClickSound::kObjectName);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(&ClickSound::Source().GetGameObject(), sound);  // one object, reused
}

TEST_F(PopupCommonTest, MainPopupShowsTheChosenButtonOfEachSide) {
    struct Case {
        int buttonNum;
        ConfirmBtnState confirm;
        CancelBtnState cancel;
        const char* shown;  // the active buttons, in the order below
    };
    // One button hides the cancel side whatever its state, so {1, CALL, NOSEE} shows only
    // "connect". State values outside the enums, here 7 and 9, fall back to the normal button of
    // their side.
    const std::vector<Case> cases = {
        {1, ConfirmBtnState::NORMAL, CancelBtnState::NORMAL, "confirm"},
        {2, ConfirmBtnState::NORMAL, CancelBtnState::NORMAL, "confirm close"},
        {2, ConfirmBtnState::CALL, CancelBtnState::CALL, "connect callClose"},
        {2, ConfirmBtnState::NORMAL, CancelBtnState::NOSEE, "confirm noSee"},
        {1, ConfirmBtnState::CALL, CancelBtnState::NOSEE, "connect"},
        {2, static_cast<ConfirmBtnState>(7), static_cast<CancelBtnState>(9), "confirm close"},
    };
    for (const Case& c : cases) {
        PopupMainCommon* popup = Popups::ShowCommonPopup(mainCanvas, "달보", "전화", {}, {}, c.buttonNum, c.confirm, c.cancel);
        ASSERT_NE(popup, nullptr);
        Frame();
        std::string shown;
        // Looks at the whole parent chain: a button that is switched on itself but sits in a
        // hidden panel is not visible and must not be listed.
        auto note = [&](const engine::Handle<engine::GameObject>& button, const char* name) {
            if (button->ActiveInHierarchy()) shown += (shown.empty() ? "" : " ") + std::string(name);
        };
        note(popup->confirmBtn, "confirm");
        note(popup->connectBtn, "connect");
        note(popup->closeBtn, "close");
        note(popup->callCloseBtn, "callClose");
        note(popup->noSeeBtn, "noSee");
        EXPECT_EQ(shown, c.shown) << c.buttonNum << " " << static_cast<int>(c.confirm) << " " << static_cast<int>(c.cancel);
        EXPECT_TRUE(popup->positiveBtnPanel->ActiveSelf());
        // Closes the popup before the next case opens its own, so that the stack is empty at the
        // end.
        BaseUI::ReleaseTopView();
        RunFor(0.5);
    }
    EXPECT_EQ(OpenViews(), 0u);
}

// The call variant of the buttons has to reach the same two callbacks as the ordinary ones. A
// popup closes on its first choice, so a second one is opened to try refusing.
TEST_F(PopupCommonTest, MainPopupConnectConfirmsAndRefuseCancels) {
    std::vector<std::string> seen;
    PopupMainCommon* call = Popups::ShowCommonPopup(
        mainCanvas, "달보", "전화", [&] { seen.push_back("connect"); }, [&] { seen.push_back("refuse"); }, 2,
        ConfirmBtnState::CALL, CancelBtnState::CALL);
    Frame();
    Tap(*call->connectBtn);
    RunFor(0.5);
    PopupMainCommon* again = Popups::ShowCommonPopup(
        mainCanvas, "달보", "전화", [&] { seen.push_back("connect"); }, [&] { seen.push_back("refuse"); }, 2,
        ConfirmBtnState::CALL, CancelBtnState::CALL);
    Frame();
    Tap(*again->callCloseBtn);
    RunFor(0.5);
    EXPECT_THAT(seen, ::testing::ElementsAre("connect", "refuse"));
}

}  // namespace
