// The call reservation editor: the choosers, the time steps, the day toggles, the same-time
// rule and what saving stores.
#include "ParentsAreaTestEnvironment.h"
#include "core/Constants.h"
#include "reserve/PopupCallReserve.h"
#include "ui/UiTemplates.h"

#include "engine/ui/Toggle.h"

#include <gmock/gmock.h>

namespace {

using VxLocalNotification::DayOfWeek;
using VxLocalNotification::NotificationData;
using VxLocalNotification::NotificationTime;

// Builds an entry from only the four fields the clash tests set. The call's id and title keep
// their defaults, so the rule is exercised without them.
NotificationData Saved(int id, bool enabled, NotificationTime time, std::vector<DayOfWeek> days) {
    NotificationData data;
    data._id = id;
    data._isEnable = enabled;
    data._time = time;
    data._days = std::move(days);
    return data;
}

TEST(ReservationClashesTest, OnlyAnotherSwitchedOnReservationAtTheSameTimeOnASharedDayClashes) {
    // The first argument is true for a.m. and false for p.m., with the hour on the 12-hour dial,
    // so am8 and pm8 differ in that flag alone.
    const NotificationTime am8(true, 8, 0), pm8(false, 8, 0), am805(true, 8, 5), pm3(false, 3, 0);
    // Entries 1 and 2 are both switched on but differ in time and day, so a check that took the
    // time from one and the day from the other would report a false clash for a.m. 8:00 on
    // Tuesday. Entry 3 is switched off and has a time of its own, so the Friday case can match
    // nothing else.
    const std::vector<NotificationData> saved = {Saved(1, true, am8, {DayOfWeek::Monday}),
                                                 Saved(2, true, pm3, {DayOfWeek::Tuesday}),
                                                 Saved(3, false, am805, {DayOfWeek::Friday})};
    struct Case {
        const char* name;
        // The id of the reservation being edited, which the rule skips; nullopt stands for a new
        // one. With id 1, a.m. 8:00 on Monday is free because entry 1 is itself; with id 2 it
        // still clashes with entry 1.
        std::optional<std::int32_t> editing;
        NotificationTime time;
        std::vector<DayOfWeek> days;
        bool clashes;
    } cases[] = {
        {"same time, same day", std::nullopt, am8, {DayOfWeek::Monday}, true},
        {"same time, one of the days shared", std::nullopt, am8, {DayOfWeek::Sunday, DayOfWeek::Monday}, true},
        {"same time, another day (one's time, another's day)", std::nullopt, am8, {DayOfWeek::Tuesday}, false},
        {"p.m. is not a.m.", std::nullopt, pm8, {DayOfWeek::Monday}, false},
        {"five minutes later", std::nullopt, NotificationTime(true, 8, 5), {DayOfWeek::Monday}, false},
        {"a switched-off reservation never clashes", std::nullopt, am805, {DayOfWeek::Friday}, false},
        {"editing never clashes with itself", 1, am8, {DayOfWeek::Monday}, false},
        {"editing another still clashes", 2, am8, {DayOfWeek::Monday}, true},
        {"no days", std::nullopt, am8, {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ReservationClashes(saved, c.editing, c.time, c.days), c.clashes) << c.name;
}

// Opens the editor over the parents' area environment and reads it back through its visible texts
// and toggles, so the tests judge what the parent sees as well as what is stored.
class PopupCallReserveTest : public ParentsAreaTestEnvironment {
protected:
    // Opens the editor for a new reservation, or for a stored one when `edit` is given. The stored
    // data goes in before the first frame, so the popup already holds it when it starts running.
    // The listeners write to the fixture's list.
    PopupCallReserve& Open(const NotificationData* edit = nullptr) {
        PopupCallReserve* popup = UiTemplates::InstantiateWith<PopupCallReserve>("UI/Setting/PopupCallReserve", mainCanvas);
        if (!popup) throw std::runtime_error("the editor did not open");
        if (edit) popup->EditDataSetting(*edit);
        popup->ClickConfirm.AddListener([this] { events.push_back("confirm"); });
        popup->ClickCancel.AddListener([this] { events.push_back("cancel"); });
        Frame();
        return *popup;
    }
    static engine::GameObject& Part(PopupCallReserve& popup, const std::string& path) { return Child(popup.GetGameObject(), path); }
    // Joins the three dial texts exactly as displayed, such as "AM 12:00" or "PM 7:35", so a lost
    // leading zero in the minutes shows up too.
    static std::string Time(const PopupCallReserve& popup) {
        return popup.timeType->text + " " + popup.timeHour->text + ":" + popup.timeMinute->text;
    }
    // Index 0 is Sunday: tapping Day1 and Day3 stores Monday and Wednesday, and a stored Friday
    // switches on index 5.
    static std::vector<bool> Days(PopupCallReserve& popup) {
        std::vector<bool> on;
        for (int i = 0; i < 7; ++i) on.push_back(Part(popup, "Panel/DayToggles/Day" + std::to_string(i)).GetComponent<engine::Toggle>()->IsOn());
        return on;
    }
    // Chooses the category first, because the call chooser is disabled until one is chosen. Items
    // are found by their label and not by position. If no label matches, nothing is tapped and the
    // choice is left as it was, so a wrong name shows only in the caller's later expectations.
    void ChooseCall(PopupCallReserve& popup, const char* category, const char* call) {
        Tap(Part(popup, "Panel/CategoryBtn"));
        for (engine::GameObject* item : popup.categotyContent->Children())
            if (TextOf(*item->FindChild("Text")) == std::string(category) + " 모음") Tap(*item);
        Tap(Part(popup, "Panel/SongBtn"));
        for (engine::GameObject* item : popup.songContent->Children())
            if (TextOf(*item->FindChild("Text")) == std::string(call) + " 통화") Tap(*item);
    }
    // What the popup reported, in order. The list belongs to the fixture, so it keeps growing when
    // one test opens several editors.
    std::vector<std::string> events;
};

TEST_F(PopupCallReserveTest, ANewReservationStartsAtAm12WithNoDayAndSaveDisabled) {
    Catalogue({"call_a"});
    PopupCallReserve& popup = Open();
    EXPECT_EQ(Time(popup), "AM 12:00");
    EXPECT_THAT(Days(popup), ::testing::Each(false));
    // Two separate objects stand for the button's two states; the enabled one is hidden while the
    // disabled one is shown.
    EXPECT_FALSE(popup.saveBtn->ActiveSelf());
    EXPECT_TRUE(popup.saveDisable->ActiveSelf());
    EXPECT_TRUE(popup.disable->ActiveSelf()) << "no call chooser before a category";
}

TEST_F(PopupCallReserveTest, TheStepsWrapAroundTheDial) {
    Catalogue({"call_a"});
    PopupCallReserve& popup = Open();
    // The dial starts at 12, so one step has to give 1 and not 13.
    Tap(Part(popup, "Panel/Time/TimeHour"));
    EXPECT_EQ(popup.timeHour->text, "1") << "12 steps to 1";
    // Eleven steps of five minutes lead from 00 to 55; the twelfth, below, has to wrap and not
    // show 60.
    for (int i = 0; i < 11; ++i) Tap(Part(popup, "Panel/Time/TimeMinute"));
    EXPECT_EQ(popup.timeMinute->text, "55");
    Tap(Part(popup, "Panel/Time/TimeMinute"));
    EXPECT_EQ(popup.timeMinute->text, "00") << "55 steps to 00";
    Tap(Part(popup, "Panel/Time/TimeType"));
    EXPECT_EQ(popup.timeType->text, "PM");
    Tap(Part(popup, "Panel/Time/TimeType"));
    EXPECT_EQ(popup.timeType->text, "AM");
}

TEST_F(PopupCallReserveTest, SavingStoresAndSchedulesTheReservationForTheChosenDays) {
    Catalogue({"call_a", "call_c"});
    PopupCallReserve& popup = Open();
    ChooseCall(popup, "friends", "call_c");
    // A chosen call alone is not enough; the button appears once at least one day is on as well.
    EXPECT_FALSE(popup.saveBtn->ActiveSelf()) << "no day yet";
    Tap(Part(popup, "Panel/DayToggles/Day1"));
    Tap(Part(popup, "Panel/DayToggles/Day3"));
    EXPECT_TRUE(popup.saveBtn->ActiveSelf());
    // One step each turns AM 12:00 into PM 1:00, which is the NotificationTime(false, 1, 0)
    // expected in the store.
    Tap(Part(popup, "Panel/Time/TimeType"));
    Tap(Part(popup, "Panel/Time/TimeHour"));
    Tap(*popup.saveBtn);
    // Gives the editor time to close, so that the view count at the end can be zero.
    RunFor(0.6);
    EXPECT_THAT(events, ::testing::ElementsAre("confirm"));
    const auto stored = SaveManager::Instance().GetAllNotification();
    // An assertion and not an expectation, since the lines below read element 0 and must not run
    // on an empty list.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]._contentsId, "call_c");
    EXPECT_EQ(stored[0]._title, "call_c 통화");
    EXPECT_EQ(stored[0]._days, (std::vector<DayOfWeek>{DayOfWeek::Monday, DayOfWeek::Wednesday}));
    EXPECT_EQ(*stored[0]._time, NotificationTime(false, 1, 0));
    EXPECT_EQ(OpenViews(), 0u);
}

TEST_F(PopupCallReserveTest, EditingShowsTheStoredReservationWithItsCallChosenAndAnUnchangedSaveKeepsIt) {
    UsePhoneWithNotch();
    Catalogue({"call_a", "call_b"});
    // The returned copy is kept as the reference for the comparison after saving, and is also what
    // the editor is opened with.
    const NotificationData stored = Reserve("call_b", {DayOfWeek::Monday, DayOfWeek::Friday}, false, 7, 35);
    PopupCallReserve& popup = Open(&stored);
    // Lets the opening run end first, so the kept picture shows the editor at rest.
    RunFor(0.5);
    KeepPicture("reserve-editor");
    EXPECT_EQ(Time(popup), "PM 7:35");
    EXPECT_THAT(Days(popup), ::testing::ElementsAre(false, true, false, false, false, true, false));
    ASSERT_NE(popup.CurrentCharacter(), nullptr);
    EXPECT_EQ(popup.callText->text, "call_b 통화");
    EXPECT_EQ(popup.categoryText->text, "animals 모음");
    EXPECT_TRUE(popup.saveBtn->ActiveSelf()) << "Save works without choosing the call again";
    // The save is made with the clock at 11:00, so a field taken from the clock at saving would
    // have to match the stored one for the equality below to hold.
    SetClock(LocalMillis(11, 0));
    Tap(*popup.saveBtn);
    RunFor(0.6);
    EXPECT_THAT(events, ::testing::ElementsAre("confirm"));
    // Still one entry: saving an edit replaces the reservation and does not add a second beside
    // it.
    ASSERT_EQ(SaveManager::Instance().GetAllNotification().size(), 1u);
    EXPECT_EQ(SaveManager::Instance().GetAllNotification()[0], stored) << "nothing the parent did not change is changed";
}

TEST_F(PopupCallReserveTest, AStoredMinuteOffTheFiveMinuteStepsIsShownAsStored) {
    Catalogue({"call_a"});
    const NotificationData stored = Reserve("call_a", {DayOfWeek::Sunday}, true, 9, 7);
    PopupCallReserve& popup = Open(&stored);
    EXPECT_EQ(Time(popup), "AM 9:07");
    // The step goes to the next multiple of five, so 07 becomes 10. Adding five to the stored
    // minute would give 12.
    Tap(Part(popup, "Panel/Time/TimeMinute"));
    EXPECT_EQ(popup.timeMinute->text, "10");
}

TEST_F(PopupCallReserveTest, AReservationWhoseCallIsGoneOpensWithNoCallAndSaysSo) {
    Catalogue({"call_a"});
    // Stored although the catalogue holds only call_a, which is the state left behind when a call
    // is no longer available.
    const NotificationData stored = Reserve("call_b", {DayOfWeek::Monday}, true, 8, 0);
    PopupCallReserve& popup = Open(&stored);
    EXPECT_EQ(popup.CurrentCharacter(), nullptr);
    EXPECT_EQ(popup.callText->text, PopupCallReserve::kCallGoneText);
    // The Monday is still set, so it is the missing call alone that keeps saving off.
    EXPECT_FALSE(popup.saveBtn->ActiveSelf());
}

// Each case tries a.m. 8:00 against the same two stored reservations. Tuesday shares its day with
// one and its time with the other, which must not add up to a clash.
TEST_F(PopupCallReserveTest, AClashIsRefusedWithItsMessageAndTheSpecialCaseOfAnotherDayIsSaved) {
    Catalogue({"call_a"});
    Reserve("call_a", {DayOfWeek::Monday}, true, 8, 0);
    Reserve("call_a", {DayOfWeek::Tuesday}, false, 3, 0);
    struct Case {
        const char* name;
        int day;
        bool saved;
    } cases[] = {{"AM 8:00 on Monday clashes", 1, false}, {"AM 8:00 on Tuesday does not", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Counted anew in each case, so the expectation is on what this save adds: nothing when
        // refused, one when accepted.
        const std::size_t before = SaveManager::Instance().GetAllNotification().size();
        PopupCallReserve& popup = Open();
        ChooseCall(popup, "animals", "call_a");
        for (int i = 0; i < 8; ++i) Tap(Part(popup, "Panel/Time/TimeHour"));  // 12 -> 8
        Tap(Part(popup, "Panel/DayToggles/Day" + std::to_string(c.day)));
        Tap(*popup.saveBtn);
        EXPECT_EQ(PopupMessage(), c.saved ? "" : Constants::_notiSameTimeInfo);
        EXPECT_EQ(SaveManager::Instance().GetAllNotification().size(), before + (c.saved ? 1 : 0));
        // A refused save leaves the editor open underneath the message. The message is the top
        // view and has to close first; only then can the editor's own cancel button be tapped.
        if (!c.saved) {
            BaseUI::ReleaseTopView();  // the message
            RunFor(0.6);
            Tap(Part(popup, "Panel/CancelBtn"));
        }
        RunFor(0.6);
        EXPECT_EQ(OpenViews(), 0u);
    }
}

TEST_F(PopupCallReserveTest, WithNoDownloadedCallTheCategoryChooserSaysSo) {
    // The catalogue holds an item but no call, so the chooser has to look at the kind of content
    // and not merely at whether the catalogue is empty.
    Catalogue({"song_a"});
    PopupCallReserve& popup = Open();
    Tap(Part(popup, "Panel/CategoryBtn"));
    EXPECT_EQ(PopupMessage(), Constants::_noDownloadContents);
    EXPECT_FALSE(popup.categoryList->ActiveSelf());
}

TEST_F(PopupCallReserveTest, OnlyCategoriesWithADownloadedCallAreOfferedAndTheBackKeyCancels) {
    Catalogue({"call_c"});
    PopupCallReserve& popup = Open();
    // The other category used in these tests, animals, has no downloaded call here and must be
    // left out entirely, not shown as an empty choice.
    ASSERT_EQ(popup.categotyContent->ChildCount(), 1u);
    EXPECT_EQ(TextOf(*popup.categotyContent->GetChild(0)->FindChild("Text")), "friends 모음");
    // The editor is the top view, so the back key reaches it and counts as its cancel button: one
    // cancel event and nothing stored.
    BaseUI::ReleaseTopView();
    RunFor(0.6);
    EXPECT_THAT(events, ::testing::ElementsAre("cancel"));
    EXPECT_TRUE(SaveManager::Instance().GetAllNotification().empty());
}

}  // namespace
