// The downloaded-contents page: the list, select all, and deleting exactly what is checked.
#include "ParentsAreaTestEnvironment.h"
#include "catalog/DownloadList.h"
#include "core/Constants.h"
#include "ui/BaseUI.h"
#include "ui/UiTemplates.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiQueries.h"

#include <gmock/gmock.h>

namespace {

class DownloadListTest : public ParentsAreaTestEnvironment {
protected:
    // Throws where other helpers assert, because GoogleTest's ASSERT macros need a function
    // returning void and this one must return a reference.
    DownloadList& OpenList() {
        DownloadList* page = UiTemplates::InstantiateWith<DownloadList>("UI/Setting/DownloadList", mainCanvas);
        if (!page) throw std::runtime_error("the list did not open");
        Frame();
        return *page;
    }
    static std::vector<std::string> Listed(const DownloadList& page) {
        std::vector<std::string> ids;
        for (const auto& entry : page.Entries()) ids.push_back(entry.content->Id());
        return ids;
    }
    // A tap flips the check box, so calling this twice for one id clears it again. An id that is
    // not listed is passed over silently.
    void Check(DownloadList& page, const std::string& id) {
        for (const auto& entry : page.Entries())
            if (entry.content->Id() == id) Tap(*entry.item->FindChild("Panel"));
    }
    // Needs at least one checked entry, or the popup is the notice that nothing is chosen. The
    // waits give the popup time to open before its button is tapped, and the page time to finish
    // afterwards. A failed ASSERT leaves this helper but not the test that called it.
    void ConfirmDelete(DownloadList& page) {
        Tap(Child(page.GetGameObject(), "SafeArea/Buttons/DeleteBtn"));
        RunFor(0.3);
        auto* popup = DalboVx::Instance().GetViews().back()->GetComponent<PopupCommon>();
        ASSERT_NE(popup, nullptr);
        Tap(*popup->confirmBtn);
        RunFor(0.6);
    }
    // Asks the catalogue and not the page. The id must be in one of the categories Find searches,
    // since its result is used without a null check.
    static bool OnDevice(const std::string& id) { return Find(id)->IsAlreadyDownloaded(); }
};

TEST_F(DownloadListTest, NothingDownloadedShowsTheEmptyNoticeAndDeleteSaysNothingIsChosen) {
    // The catalogue still has its four contents; none of them is marked as downloaded.
    Catalogue({});
    DownloadList& page = OpenList();
    EXPECT_TRUE(page.Entries().empty());
    EXPECT_TRUE(page.empty->ActiveSelf());
    Tap(Child(page.GetGameObject(), "SafeArea/Buttons/DeleteBtn"));
    EXPECT_EQ(PopupMessage(), Constants::_contentsNoSelect);
}

TEST_F(DownloadListTest, CallsComeFirstThenSongsInCatalogueOrderAndSelectAllFlips) {
    // Set before the page opens, so that the page is laid out for this screen from the start.
    UsePhoneWithNotch();
    Catalogue({"song_a", "call_c", "call_a"});
    DownloadList& page = OpenList();
    // The order comes from the catalogue, calls before songs, and not from the order in which the
    // downloads were named above.
    EXPECT_THAT(Listed(page), ::testing::ElementsAre("call_a", "call_c", "song_a"));
    EXPECT_EQ(page.Entries()[0].item->Name(), "test0");
    // One entry is checked beforehand: select all must leave it on while it checks the other two,
    // and not flip every box.
    Check(page, "call_c");
    Tap(Child(page.GetGameObject(), "SafeArea/Buttons/AllSelectBtn"));
    for (const auto& entry : page.Entries()) EXPECT_TRUE(page.CheckBox(entry)->IsOn());
    EXPECT_EQ(page.allSelectText->text, DownloadList::kClearAllText);
    RunFor(0.5);
    KeepPicture("download-list");
    Tap(Child(page.GetGameObject(), "SafeArea/Buttons/AllSelectBtn"));
    for (const auto& entry : page.Entries()) EXPECT_FALSE(page.CheckBox(entry)->IsOn());
    EXPECT_EQ(page.allSelectText->text, DownloadList::kSelectAllText);
}

TEST_F(DownloadListTest, TwoDeleteRoundsInOneVisitDeleteExactlyTheChosenContents) {
    Catalogue({"call_a", "call_b", "call_c", "song_a"});
    int deleteEvents = 0;
    // Counts through a reference to the test's own variable, so the number can be read after each
    // round.
    struct Observer : DalboVx::Observer {
        int& count;
        explicit Observer(int& c) : count(c) {}
        void BackEvent() override {}
        void DeleteComplete() override { ++count; }
    } observer(deleteEvents);
    // The manager is given a pointer to a local object, so it must be unregistered before the test
    // ends.
    DalboVx::Instance().RegisterObserver(&observer);
    DownloadList& page = OpenList();

    Check(page, "call_b");
    ConfirmDelete(page);
    EXPECT_THAT(Listed(page), ::testing::ElementsAre("call_a", "call_c", "song_a"));
    EXPECT_FALSE(OnDevice("call_b"));
    EXPECT_EQ(deleteEvents, 1);

    // Two contents go in this round, yet the count rises by one, from 1 to 2: the event is sent
    // once per round and not once per content. The page stays open between rounds, so its entries
    // must already match what is left.
    Check(page, "song_a");
    Check(page, "call_a");
    ConfirmDelete(page);
    EXPECT_THAT(Listed(page), ::testing::ElementsAre("call_c"));
    EXPECT_FALSE(OnDevice("call_a"));
    EXPECT_FALSE(OnDevice("song_a"));
    EXPECT_TRUE(OnDevice("call_c"));
    EXPECT_EQ(deleteEvents, 2);

    Check(page, "call_c");
    ConfirmDelete(page);
    EXPECT_TRUE(page.Entries().empty());
    EXPECT_TRUE(page.empty->ActiveSelf());
    DalboVx::Instance().UnregisterObserver(&observer);
}

TEST_F(DownloadListTest, AContentInTwoCategoriesIsListedOnceAndGoesWhenDeleted) {
    CharacterManager& catalogue = CharacterManager::Instance();
    // "call_a" stands in both "animals" and "best", so a list built by walking the categories
    // meets it twice.
    catalogue.SetContentsInfo({{Content("call_a"), Content("call_b")},
                               {Category("animals", "CALL", {"call_a", "call_b"}), Category("best", "CALL", {"call_a"})}});
    catalogue.SetSongsInfo({{}, {}});
    // Follows both setters, as in Catalogue, and comes before MarkDownloaded, which looks the
    // content up through its category.
    catalogue.SetCategoryContents();
    MarkDownloaded("call_a");
    DownloadList& page = OpenList();
    ASSERT_THAT(Listed(page), ::testing::ElementsAre("call_a"));
    Check(page, "call_a");
    ConfirmDelete(page);
    // The second category still names the content, and that must not bring an entry back.
    EXPECT_TRUE(page.Entries().empty()) << "no entry left for a content no longer on the device";
    EXPECT_TRUE(page.empty->ActiveSelf());
}

TEST_F(DownloadListTest, TheConfirmationSaysSoWhenAReservationNamesAChosenContent) {
    Catalogue({"call_a", "call_b"});
    // The reservation names "call_a" alone, so the two cases differ just in whether the note is
    // added on a second line of the message.
    Reserve("call_a", {VxLocalNotification::DayOfWeek::Monday}, true, 8, 0);
    DownloadList& page = OpenList();
    struct Case {
        const char* id;
        std::string message;
    } cases[] = {{"call_b", Constants::_contentsDeleteWithSelect},
                 {"call_a", std::string(Constants::_contentsDeleteWithSelect) + "\n" + DownloadList::kReservedNote}};
    for (const Case& c : cases) {
        Check(page, c.id);
        Tap(Child(page.GetGameObject(), "SafeArea/Buttons/DeleteBtn"));
        EXPECT_EQ(PopupMessage(), c.message) << c.id;
        // Closes the popup without confirming, so nothing is deleted.
        BaseUI::ReleaseTopView();
        RunFor(0.6);
        // Unchecks the entry again; otherwise the next case would have two contents chosen and its
        // message could come from the wrong one.
        Check(page, c.id);
    }
    EXPECT_TRUE(OnDevice("call_a"));
}

TEST_F(DownloadListTest, TheBackKeyClosesThePageOnce) {
    Catalogue({"call_a"});
    DownloadList& page = OpenList();
    engine::Handle<engine::GameObject> root(page.GetGameObject());
    BaseUI::ReleaseTopView();
    // The second call comes before any frame has run, while the first close may still be under
    // way; it must not upset that close.
    BaseUI::ReleaseTopView();
    RunFor(0.6);
    EXPECT_FALSE(root);
    EXPECT_EQ(OpenViews(), 0u);
}

// How the settings page looks: each of its drawn objects with the colour it is drawn in (its
// graphic's colour times the tint, and the alpha of the groups above it).
std::vector<std::string> Looks(const engine::GameObject& page) {
    // Goes in drawing order, so two results differ when an object moves in that order as well as
    // when a colour changes.
    std::vector<std::string> looks;
    for (const engine::DrawnUiObject& drawn : engine::UiObjectsInDrawingOrder()) {
        bool onPage = false;
        // Climbs from the drawn object through its parents until it meets the page or runs out;
        // the page itself counts as on the page.
        for (const engine::GameObject* up = drawn.object; up && !onPage; up = up->Parent()) onPage = up == &page;
        const auto* graphic = drawn.object->GetComponent<engine::Graphic>();
        if (!onPage || !graphic || !drawn.Visible()) continue;
        const engine::Color& c = graphic->color;
        const engine::Color& t = graphic->tint;
        // The numbers become text with six decimals, so the lists can be compared exactly. A
        // colour alpha of 1 with a tint of 1 under a group at 0.5 gives 0.500000.
        looks.push_back(drawn.object->Name() + " " + std::to_string(c.r * t.r) + " " + std::to_string(c.g * t.g) + " " +
                        std::to_string(c.b * t.b) + " " + std::to_string(c.a * t.a * drawn.alpha));
    }
    return looks;
}

// A parent goes from the settings to the downloaded contents, deletes one and comes back (by
// the page's back button or the back key): the settings look as they did, nothing faded.
TEST_F(DownloadListTest, TheSettingsLookAsBeforeAfterADeleteInTheDownloadedContents) {
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "back button");
        // Inside the loop because the first round deletes "call_a"; this puts it back on the
        // device for the second.
        Catalogue({"call_a", "call_b"});
        Setting& settings = OpenSetting();
        // Lets the page finish opening, so that the looks are not recorded halfway through a fade.
        RunFor(1);
        const std::vector<std::string> before = Looks(settings.GetGameObject());
        // Two empty lists would be equal and prove nothing.
        ASSERT_FALSE(before.empty());
        Tap(Child(settings.GetGameObject(), "SafeArea/Menu/DownloadListBtn"));
        RunFor(0.6);
        DownloadList* page = DalboVx::Instance().GetViews().back()->GetComponent<DownloadList>();
        ASSERT_NE(page, nullptr);
        Check(*page, "call_a");
        ConfirmDelete(*page);
        EXPECT_FALSE(OnDevice("call_a"));
        if (backKey) BaseUI::ReleaseTopView();
        else Tap(Child(page->GetGameObject(), "SafeArea/Top/BackBtn"));
        RunFor(1);
        EXPECT_EQ(OpenViews(), 1u);
        EXPECT_EQ(Looks(settings.GetGameObject()), before);
        BaseUI::ReleaseTopView();
        RunFor(1);
        // The next round opens the settings anew and must not find an old view beneath them.
        ASSERT_EQ(OpenViews(), 0u);
    }
}

}  // namespace
