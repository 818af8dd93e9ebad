// The settings page: switches, the reservation list and its edit mode, the sub-pages.
#include "ParentsAreaTestEnvironment.h"
#include "core/Constants.h"
#include "reserve/PopupCallReserve.h"
#include "ui/BaseUI.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/FakeUrlOpener.h"

#include <gmock/gmock.h>

namespace {

using VxLocalNotification::DayOfWeek;

// Fixture for the settings page. It does not open the page itself: a test first arranges the
// stored reservations, the push token or the music, then calls OpenSetting(), because the list is
// read back from SaveManager as the page opens.
class SettingTest : public ParentsAreaTestEnvironment {
protected:
    // `seconds` of 8-bit mono silence at 8 kHz as a WAV clip.
    static std::shared_ptr<engine::AudioClip> SilentWav(int seconds) {
        // One sample is one byte here, so this number is also the size of the data chunk in bytes:
        // 30 seconds give 240000.
        const std::uint32_t samples = 8000u * static_cast<std::uint32_t>(seconds);
        std::vector<std::uint8_t> bytes;
        const auto text = [&bytes](const char* four) { for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(four[i])); };
        // WAV numbers are little-endian. Shifting the low byte out first gives that order whatever
        // the byte order of the host.
        const auto u32 = [&bytes](std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
        const auto u16 = [&bytes](std::uint16_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); bytes.push_back(static_cast<std::uint8_t>(v >> 8)); };
        // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the whole format
        // chunk and 8 for the data chunk's header make 36, plus the samples. The format fields are
        // PCM, one channel, 8000 samples and 8000 bytes a second, 1 byte per frame, 8 bits per
        // sample.
        text("RIFF"); u32(36 + samples); text("WAVE"); text("fmt "); u32(16); u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
        text("data"); u32(samples);
        // 8-bit WAV samples are unsigned, so silence is the midpoint 128; zeros would hold the
        // wave at its lowest value.
        bytes.insert(bytes.end(), samples, 128);
        std::string error;
        auto clip = engine::AudioClip::Read("bg_music", std::move(bytes), error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }
    // Titles in the order of the page's list. Empty handles are skipped, so the result can be
    // shorter than ReserveItems().
    static std::vector<std::string> ListedTitles(const Setting& page) {
        std::vector<std::string> titles;
        for (const auto& item : page.ReserveItems())
            if (item) titles.push_back(TextOf(*item->GetChild(0)->FindChild("ReserveTitle")));
        return titles;
    }
    // Whether the last thing asked of the notification service about `id` was to schedule it.
    bool Scheduled(int id) const {
        // The opening bracket belongs to the suffix so that id 1 does not match a call about id
        // 11: "(11)" does not end with "(1)".
        const std::string suffix = "(" + std::to_string(id) + ")";
        // Walks from the newest call back and lets the first one about `id` decide. An earlier
        // "Schedule" followed by another call about the same id gives false, and so does an id
        // that was never mentioned.
        for (auto it = notifications.calls.rbegin(); it != notifications.calls.rend(); ++it)
            if (it->ends_with(suffix)) return it->starts_with("Schedule");
        return false;
    }
    // The ids go into a vector of their own, so a caller can remove reservations from the store
    // while looping over the result.
    static std::vector<int> StoredIds() {
        std::vector<int> ids;
        for (const auto& record : SaveManager::Instance().GetAllNotification()) ids.push_back(record._id);
        return ids;
    }
};

TEST_F(SettingTest, AnEmptyListShowsThePlaceholderAndNoRemoveButton) {
    Setting& page = OpenSetting();
    EXPECT_TRUE(page.ReserveItems().empty());
    EXPECT_NE(page.scrollContent->FindChild("ReserveListEmptyItem"), nullptr);
    EXPECT_FALSE(page.removeBtn->ActiveSelf());
    EXPECT_TRUE(page.removeBtnDisable->ActiveSelf());
    EXPECT_EQ(OpenViews(), 1u);
}

TEST_F(SettingTest, EachReservationShowsItsTitleDaysTimeAsStoredAndItsSwitch) {
    // `time` is the text expected on the item. The hour has no leading zero and the minute has two
    // digits, so 9 and 7 in the morning give "AM 9:07"; noon stays 12 and is not turned into 0.
    struct Case {
        bool am;
        int hour, minute;
        std::vector<DayOfWeek> days;
        const char* time;
    } cases[] = {
        {true, 9, 7, {DayOfWeek::Monday}, "AM 9:07"},
        {false, 12, 0, {DayOfWeek::Sunday, DayOfWeek::Saturday}, "PM 12:00"},
        {false, 3, 5, {DayOfWeek::Wednesday}, "PM 3:05"},
        {true, 11, 45, {DayOfWeek::Friday}, "AM 11:45"},
    };
    UsePhoneWithNotch();
    for (const Case& c : cases) Reserve("call_a", c.days, c.am, c.hour, c.minute);
    // The fourth reservation is switched off before the page opens, which is why the loop below
    // expects the disabled look at i == 3 and the enabled one elsewhere.
    VxLocalNotification::NotificationData off = SaveManager::Instance().GetAllNotification()[3];
    SaveManager::Instance().DisableNotification(off);

    Setting& page = OpenSetting();
    ASSERT_EQ(page.ReserveItems().size(), 4u);
    const char* marks[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (std::size_t i = 0; i < 4; ++i) {
        const engine::GameObject& item = *page.ReserveItems()[i];
        EXPECT_EQ(item.Name(), "callReserve" + std::to_string(i));
        const engine::GameObject& panel = *item.GetChild(0)->FindChild("Panel");
        EXPECT_EQ(TextOf(*panel.FindChild("Time")), cases[i].time);
        for (int day = 0; day < 7; ++day) {
            // The index serves both as the DayOfWeek value and as the place in `marks`, so the two
            // must keep the same order, Sunday as 0 to Saturday as 6. Days not chosen are checked
            // as well: their marks must be hidden.
            const bool chosen = std::count(cases[i].days.begin(), cases[i].days.end(), static_cast<DayOfWeek>(day)) > 0;
            EXPECT_EQ(panel.FindChild(marks[day])->ActiveSelf(), chosen) << cases[i].time << " " << marks[day];
        }
        EXPECT_EQ(item.FindChild("CheckBtn")->ActiveSelf(), i != 3);
        EXPECT_EQ(item.FindChild("DisableCheck")->ActiveSelf(), i == 3);
        EXPECT_FALSE(item.FindChild("DeleteBtn")->ActiveSelf());
    }
    EXPECT_THAT(ListedTitles(page), ::testing::Each("call_a 통화"));
    RunFor(0.5);
    KeepPicture("setting-list");
}

// The switch is two objects, CheckBtn shown while the reservation is on and DisableCheck while it
// is off, so the second tap has to go to the other object. The store is read right after a tap,
// with no complete step as in edit mode.
TEST_F(SettingTest, SwitchingAReservationOffAndOnStoresAndSchedulesItAtOnce) {
    const int id = Reserve("call_a", {DayOfWeek::Monday}, true, 8, 0)._id;
    Setting& page = OpenSetting();
    engine::GameObject& item = *page.ReserveItems()[0];
    Tap(*item.FindChild("CheckBtn"));
    EXPECT_FALSE(SaveManager::Instance().GetNotification(id)->_isEnable);
    EXPECT_TRUE(item.FindChild("DisableCheck")->ActiveSelf());
    EXPECT_FALSE(Scheduled(id));
    Tap(*item.FindChild("DisableCheck"));
    EXPECT_TRUE(SaveManager::Instance().GetNotification(id)->_isEnable);
    EXPECT_TRUE(Scheduled(id));
}

// Edit mode changes the list on the page first and the store later. Both rounds make the same two
// deletions and differ in how the page is left: complete writes them, the back key drops them.
TEST_F(SettingTest, DeletionsInEditModeAreStoredOnlyOnComplete) {
    struct Case {
        const char* name;
        bool complete;  // else the back key leaves the page
    } cases[] = {{"complete removes the two", true}, {"back keeps all three", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one store, and the first leaves "call_b" in it. Without this the second
        // round would start with four reservations.
        for (int id : StoredIds()) SaveManager::Instance().RemoveNotification(id, true);
        Reserve("call_a", {DayOfWeek::Monday}, true, 8, 0);
        Reserve("call_b", {DayOfWeek::Tuesday}, true, 9, 0);
        Reserve("call_c", {DayOfWeek::Wednesday}, true, 10, 0);
        Setting& page = OpenSetting();
        // Taken while the page is alive. The handle turns false once the object is destroyed,
        // whereas `page` would then be a dangling reference.
        engine::Handle<engine::GameObject> root(page.GetGameObject());
        Tap(*page.removeBtn);
        EXPECT_TRUE(page.IsEditMode());
        EXPECT_TRUE(page.completeBtn->ActiveSelf());
        EXPECT_TRUE(page.addBtnDisable->ActiveSelf());
        for (const auto& item : page.ReserveItems()) EXPECT_TRUE(item->FindChild("DeleteBtn")->ActiveSelf());
        Tap(*page.ReserveItems()[0]->FindChild("DeleteBtn"));
        Tap(*page.ReserveItems()[1]->FindChild("DeleteBtn"));  // "call_c", now second
        EXPECT_THAT(ListedTitles(page), ::testing::ElementsAre("call_b 통화"));
        EXPECT_EQ(StoredIds().size(), 3u) << "nothing stored before complete";
        if (c.complete) {
            Tap(*page.completeBtn);
            EXPECT_FALSE(page.IsEditMode());
            ASSERT_EQ(SaveManager::Instance().GetAllNotification().size(), 1u);
            EXPECT_EQ(SaveManager::Instance().GetAllNotification()[0]._contentsId, "call_b");
            EXPECT_THAT(ListedTitles(page), ::testing::ElementsAre("call_b 통화"));
            // Complete ends edit mode but leaves the page open, so the back key is still needed to
            // close it. In the other round a single back key leaves both edit mode and the page.
            BaseUI::ReleaseTopView();
        } else {
            BaseUI::ReleaseTopView();
            EXPECT_EQ(StoredIds().size(), 3u);
        }
        RunFor(0.6);
        EXPECT_FALSE(root) << "the page closes after its closing run";
        EXPECT_EQ(OpenViews(), 0u);
        // Opening the page again shows that the deleted items return from the store. This second
        // page is what the last ReleaseTopView() closes; after the complete round no view is open
        // at that point.
        if (!c.complete) {
            EXPECT_EQ(OpenSetting().ReserveItems().size(), 3u);
        }
        BaseUI::ReleaseTopView();
        RunFor(0.6);
    }
}

TEST_F(SettingTest, ThePushSwitchIsStoredAndSubscribesOrGivesUpTheTopic) {
    push.SendToken("token");
    Setting& page = OpenSetting();
    // Forgets subscriptions made up to here, so that the final check sees just the one caused by
    // switching on. The list of unsubscriptions is not cleared, so the test also demands that none
    // came before the first tap.
    push.subscriptions.clear();
    EXPECT_TRUE(page.pushEnable->ActiveSelf());
    Tap(*page.pushEnable);
    EXPECT_FALSE(SaveManager::Instance().GetIsPush());
    EXPECT_TRUE(page.pushDisable->ActiveSelf());
    EXPECT_FALSE(page.pushEnable->ActiveSelf());
    EXPECT_THAT(push.unsubscriptions, ::testing::ElementsAre(Constants::_firebaseSubscribe));
    Tap(*page.pushDisable);
    EXPECT_TRUE(SaveManager::Instance().GetIsPush());
    EXPECT_THAT(push.subscriptions, ::testing::ElementsAre(Constants::_firebaseSubscribe));
}

TEST_F(SettingTest, TheMusicSwitchIsStoredAndPausesOrPlaysTheBackgroundMusic) {
    engine::AudioSource& music = engine::GameObject::Create("BgSound").AddComponent<engine::AudioSource>();
    // Long enough that the clip does not run out during the test; a change in IsPlaying() then
    // comes from the switch.
    music.clip = SilentWav(30);
    music.Play();
    ASSERT_TRUE(music.IsPlaying());
    Setting& page = OpenSetting();
    Tap(*page.bgSoundEnable);
    // The stored flag is true while the music is on, despite its name: false after switching off,
    // true after switching on again.
    EXPECT_FALSE(SaveManager::Instance().GetIsBackgroundMuted());
    EXPECT_TRUE(music.IsPaused());
    EXPECT_TRUE(page.bgSoundDisable->ActiveSelf());
    Tap(*page.bgSoundDisable);
    EXPECT_TRUE(SaveManager::Instance().GetIsBackgroundMuted());
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(page.bgSoundEnable->ActiveSelf());
}

TEST_F(SettingTest, TheMenuOpensItsPagesAndTheSupportMail) {
    engine::FakeUrlOpener opener;
    // Declared after `opener`, so it is destroyed first and the installation ends while the opener
    // still exists.
    const engine::PlatformInstall<&engine::PlatformServices::urlOpener> openerInstalled(&opener);
    Setting& page = OpenSetting();
    for (const char* menu : {"Notice", "FAQ", "DownloadList"}) {
        engine::GameObject* opened = page.GotoMenu(menu);
        ASSERT_NE(opened, nullptr) << menu;
        Frame();
        // Two views: the settings page below and the page just opened. The back key then takes
        // away the upper one, and the count returns to 1 after the closing run.
        EXPECT_EQ(OpenViews(), 2u) << menu;
        BaseUI::ReleaseTopView();
        RunFor(0.6);
        EXPECT_EQ(OpenViews(), 1u) << menu;
    }
    page.ClickInquire();
    ASSERT_EQ(opener.opened.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this is a test for the
    // prefix.
    EXPECT_EQ(opener.opened[0].rfind("mailto:", 0), 0u);
}

TEST_F(SettingTest, TheEditorConfirmingRebuildsTheListWithTheEditedReservationLast) {
    Catalogue({"call_a", "call_b"});
    Reserve("call_a", {DayOfWeek::Monday}, true, 8, 0);
    Reserve("call_b", {DayOfWeek::Tuesday}, true, 9, 0);
    Setting& page = OpenSetting();
    // Tapping the item's panel outside edit mode opens the editor on that reservation, here
    // "call_a" at 8:00.
    Tap(*page.ReserveItems()[0]->FindChild("Panel"));
    Frame();
    PopupCallReserve* editor = engine::GameObject::Find("PopupCallReserve")->GetComponent<PopupCallReserve>();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->CurrentCharacter(), nullptr) << "the reservation's call is chosen";
    Tap(*editor->GetGameObject().FindChild("Panel/Time/TimeMinute"));
    SetClock(LocalMillis(10, 0));
    Tap(*editor->saveBtn);
    RunFor(0.6);
    // Saving moves the edited reservation behind the other one, so the order turns from a, b to b,
    // a, and the time is read from index 1. The single tap on the minute has taken 8:00 to 8:05.
    EXPECT_THAT(ListedTitles(page), ::testing::ElementsAre("call_b 통화", "call_a 통화"));
    EXPECT_EQ(TextOf(*page.ReserveItems()[1]->GetChild(0)->FindChild("Panel/Time")), "AM 8:05");
}

}  // namespace
