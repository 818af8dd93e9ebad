/*
 * Drives the five-page tutorial through its buttons and its paged view and compares what it shows
 * as one line of text. The fixture opens the tutorial and runs a frame before a test body starts;
 * buttons are then tapped with time for the page to snap, and the state is read after that. Ending
 * it is checked in two steps, the stored preference at once and the object's destruction after the
 * next frame. The back key must leave it open.
 */
#include "support/UiTestEnvironment.h"
#include "persist/SaveManager.h"
#include "ui/BaseUI.h"
#include "ui/Tutorial.h"
#include "ui/UiTemplates.h"

#include "engine/ui/PagedView.h"
#include "engine/ui/Toggle.h"

#include <gmock/gmock.h>

#include <string>

namespace {

class TutorialTest : public UiTestEnvironment {
protected:
    TutorialTest() {
        tutorial = UiTemplates::InstantiateWith<Tutorial>("UI/Tutorial/Tutorial", mainCanvas);
        // An exception here makes the test fail before its body runs, so the bodies can use
        // `tutorial` without checking for null.
        if (!tutorial) throw std::runtime_error("the tutorial did not open");
        root = tutorial->GetGameObject();
        Frame();
    }
    // The indicators that are on and the buttons shown, e.g. "3: prev next".
    std::string State() const {
        std::string state = std::to_string(tutorial->CurrentPage()) + ":";
        // Toggles count from 0 and the dots from 1, so a correct state repeats the page number. A
        // second lit indicator would show up as an extra dot and fail the comparison.
        for (std::size_t i = 0; i < tutorial->toggles.size(); ++i)
            if (tutorial->toggles[i]->IsOn()) state += " dot" + std::to_string(i + 1);
        if (tutorial->prevBtn->ActiveSelf()) state += " prev";
        if (tutorial->nextBtn->ActiveSelf()) state += " next";
        if (tutorial->endBtn->ActiveSelf()) state += " end";
        return state;
    }
    void TapButton(const engine::Handle<engine::GameObject>& button) {
        Tap(*button);
        RunFor(0.4);  // the page snaps
    }

    Tutorial* tutorial = nullptr;
    engine::Handle<engine::GameObject> root;
};

TEST_F(TutorialTest, NextAndPrevWalkTheFivePagesWithTheirIndicatorsAndButtons) {
    EXPECT_EQ(State(), "1: dot1 next");
    const std::vector<std::string> forwards = {"2: dot2 prev next", "3: dot3 prev next", "4: dot4 prev next",
                                               "5: dot5 prev end"};
    for (const std::string& expected : forwards) {
        TapButton(tutorial->nextBtn);
        EXPECT_EQ(State(), expected);
    }
    // Called directly because the next button is hidden on this page, where the end button takes
    // its place.
    tutorial->ClickNext();  // on the last page: nothing
    RunFor(0.4);
    EXPECT_EQ(State(), "5: dot5 prev end");
    for (int page = 4; page >= 1; --page) TapButton(tutorial->prevBtn);
    EXPECT_EQ(State(), "1: dot1 next");
    tutorial->ClickPrev();  // on the first page: nothing
    RunFor(0.4);
    EXPECT_EQ(State(), "1: dot1 next");
}

TEST_F(TutorialTest, APageChangeOfThePagedViewUpdatesTheButtonsAndLogs) {
    engine::LogCapture log;
    // Pages are numbered from 1 here, so 3 is the middle page. No button is involved: the
    // indicators and buttons must follow the view's own event.
    tutorial->pageView->SetPage(3);
    RunFor(0.4);
    EXPECT_EQ(State(), "3: dot3 prev next");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PageChangedEvent == Page3, Page1, 3"));
}

TEST_F(TutorialTest, EndStoresThePreferenceAndTheTutorialGoesAtTheEndOfTheFrame) {
    // Makes sure the preference starts as false, so that the true read later comes from
    // ClickEnd().
    EXPECT_FALSE(SaveManager::Instance().GetIsShowTutorial());
    for (int page = 1; page < Tutorial::kPageCount; ++page) TapButton(tutorial->nextBtn);
    tutorial->ClickEnd();
    EXPECT_TRUE(root) << "destroyed at once, not at the end of the frame";
    EXPECT_TRUE(SaveManager::Instance().GetIsShowTutorial());
    Frame();
    EXPECT_FALSE(root);
}

TEST_F(TutorialTest, TheBackKeyDoesNotCloseIt) {
    // False tells that no view was closed. Time is run afterwards so that a close spread over
    // several frames would be noticed too.
    EXPECT_FALSE(BaseUI::ReleaseTopView());
    RunFor(0.5);
    EXPECT_TRUE(root);
}

}  // namespace
