// The main screen in the running engine with the sample content kit's catalogue served on
// loopback: the lists, the download queue, the call and song flow, the call-end hold and call
// requests, driven by taps on named objects and stepped frames.
#include "MainScreenFixture.h"

#include "call/VideoPlayerManager.h"

#include "call/KeyPad.h"
#include "ui/Tutorial.h"

#include "engine/platform/FakeUrlOpener.h"
#include "engine/ui/PagedView.h"

namespace {

// Before anything has been downloaded, a call shows its DownIcon and not its PlayIcon, and the
// download-all item shows DownIcon and not DoneIcon. The later tests check how these icons change.
TEST_F(MainScreenTest, TheListsShowEveryCategoryAndContentWithItsState) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    EXPECT_TRUE(Shown("PhoneList")) << "the calls tab is selected";
    EXPECT_TRUE(Shown("MiddleBtnEffect"));
    EXPECT_FALSE(Shown("SongList"));
    EXPECT_TRUE(Shown("0/ScrollView/Viewport/Content/ListItemAllDownload/AllDownload/DownIcon"));
    EXPECT_FALSE(Shown("0/ScrollView/Viewport/Content/ListItemAllDownload/AllDownload/DoneIcon"));
    // The id is passed as the failure message because one loop checks many items, and the bare
    // expectation would not tell which of them failed.
    for (Character* call : Calls()) {
        EXPECT_TRUE(Shown(ItemOf(*call) + "/DownIcon")) << call->Id();
        EXPECT_FALSE(Shown(ItemOf(*call) + "/PlayIcon")) << call->Id();
    }
    Tap("RightBtn");
    EXPECT_TRUE(Shown("SongList"));
    EXPECT_TRUE(Shown("RightBtnEffect"));
    EXPECT_FALSE(Shown("PhoneList"));
}

// Follows one item through its three looks: DownIcon before the tap, CancelIcon with Progress
// while it downloads, PlayIcon when it is ready.
TEST_F(MainScreenTest, ATappedItemDownloadsWithProgressAndTurnsReady) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    contentserver::FaultSwitches faults;
    faults.trickle.push_back({"/files/packages/*", 400000});
    // The faults are set before the tap, so the transfer that the tap starts already runs under
    // them and lasts long enough to be watched.
    server->SetFaults(faults);
    Character& call = *FirstPage().front();
    Tap(ItemOf(call));
    ASSERT_TRUE(StepUntil([&] { return main->Downloads().IsDownloading(); }));
    EXPECT_TRUE(Shown(ItemOf(call) + "/CancelIcon"));
    EXPECT_TRUE(Shown(ItemOf(call) + "/Progress"));
    EXPECT_TRUE(log.Contains(Constants::_startDownload));
    float seen = 0;
    // The condition does two jobs: while it waits it also samples the bar, keeping the largest
    // width seen, so it does not matter where the bar stands at the end. It holds only when the
    // content is there and the queue has stopped downloading.
    ASSERT_TRUE(StepUntil([&] {
        // The bar is looked up afresh at each check and skipped when it is not found, so no
        // pointer to it is kept from one frame to the next.
        if (engine::GameObject* bar = engine::GameObject::Find(ItemOf(call) + "/Progress/Bar"))
            seen = std::max(seen, bar->GetTransform().LocalScale().x);
        return call.IsAlreadyDownloaded() && !main->Downloads().IsDownloading();
    }));
    EXPECT_GT(seen, 0.0f) << "the bar moved";
    // The wait ends on the state of the content and the queue. One more frame lets the item show
    // that state before its icons are checked.
    Step();
    EXPECT_TRUE(Shown(ItemOf(call) + "/PlayIcon"));
    EXPECT_FALSE(Shown(ItemOf(call) + "/Progress"));
}

// The same tap on an item has two effects depending on its place: on a waiting entry it only
// shortens the queue, on the running entry it stops the transfer.
TEST_F(MainScreenTest, TappingAQueuedItemTakesItOutAndTheRunningOneCanBeCancelled) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    contentserver::FaultSwitches faults;
    faults.trickle.push_back({"/files/packages/*", 20000});
    server->SetFaults(faults);
    const std::vector<Character*> calls = FirstPage();
    Character& first = *calls[0];
    Character& second = *calls[1];
    Tap(ItemOf(first));
    ASSERT_TRUE(StepUntil([&] { return main->Downloads().IsDownloading(); }));
    Steps(70);
    Tap(ItemOf(second));
    ASSERT_TRUE(StepUntil([&] { return main->Downloads().Entries().size() == 2; }));
    Steps(70);
    // The second waits: a tap takes it out of the queue, and the first goes on.
    Tap(ItemOf(second));
    // Comparing the whole list shows both things at once: the second is gone, and the first is
    // still the entry in front.
    EXPECT_EQ(main->Downloads().Entries(), (std::vector<Character*>{&first}));
    EXPECT_TRUE(Shown(ItemOf(second) + "/DownIcon"));
    EXPECT_TRUE(first.IsDownloading());
    Steps(70);
    // A tap on the running one cancels it.
    Tap(ItemOf(first));
    EXPECT_FALSE(main->Downloads().IsDownloading());
    EXPECT_TRUE(Shown(ItemOf(first) + "/DownIcon"));
    // The queue must report the cancel right after the tap, but the character's own flags are
    // given time to clear. Only when it is neither downloading nor unzipping does the next check
    // prove that nothing was left installed.
    ASSERT_TRUE(StepUntil([&] { return !first.IsDownloading() && !first.IsUnzipping(); }));
    EXPECT_FALSE(first.IsAlreadyDownloaded());
}

TEST_F(MainScreenTest, AFailedDownloadSaysSoAndTheQueueMovesOn) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    const std::vector<Character*> calls = FirstPage();
    Character& failing = *calls[0];
    Character& next = *calls[1];
    contentserver::FaultSwitches faults;
    // The failure is tied to the exact package of the first call, while the wildcard below covers
    // the packages of both. So the first fails with status 500 and the second arrives, only
    // slowed.
    faults.status.push_back({"/files/packages/" + failing.Id() + ".zip", 500});
    faults.trickle.push_back({"/files/packages/*", 100000});
    server->SetFaults(faults);
    Tap(ItemOf(failing));
    ASSERT_TRUE(StepUntil([&] { return main->Downloads().IsDownloading(); }));
    Steps(70);
    Tap(ItemOf(next));
    // Both conditions matter: the next call must arrive, and the failed one must have left the
    // queue too, or Empty would not hold.
    ASSERT_TRUE(StepUntil([&] { return next.IsAlreadyDownloaded() && main->Downloads().Empty(); }));
    EXPECT_TRUE(log.Contains(Constants::_downloadFailed));
    EXPECT_FALSE(failing.IsAlreadyDownloaded());
    Step();
    EXPECT_TRUE(Shown(ItemOf(failing) + "/DownIcon"));
    EXPECT_TRUE(Shown(ItemOf(next) + "/PlayIcon"));
}

TEST_F(MainScreenTest, DownloadAllQueuesTheCategoryAndASecondTapCancelsIt) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    const std::vector<Category*> categories = Manager().GetCategory(VxNetwork::CategoryType::CALL).value();
    const std::vector<Character*> contents = *Manager().GetCharacters(categories[0]);
    // One content is downloaded beforehand, so at least two are needed for the download-all tap to
    // have something left to queue.
    ASSERT_GE(contents.size(), 2u);
    // Downloaded before the faults are set, so this one is not slowed. It is the content that the
    // download-all tap must leave out.
    DownloadByTap(*contents[0]);
    contentserver::FaultSwitches faults;
    faults.trickle.push_back({"/files/packages/*", 20000});
    server->SetFaults(faults);
    Tap("0/ScrollView/Viewport/Content/ListItemAllDownload/AllDownload");
    ASSERT_TRUE(StepUntil([&] { return main->Downloads().IsDownloading(); }));
    // The expected queue is the category without its first content: with contents A, B and C,
    // where A is already there, it is B, then C.
    EXPECT_EQ(main->Downloads().Entries(), std::vector<Character*>(contents.begin() + 1, contents.end()))
        << "only the ones not downloaded, in catalogue order";
    EXPECT_TRUE(Shown("0/ScrollView/Viewport/Content/ListItemAllDownload/AllDownload/CancelIcon"));
    Steps(70);
    Tap("0/ScrollView/Viewport/Content/ListItemAllDownload/AllDownload");
    EXPECT_TRUE(main->Downloads().Empty());
    EXPECT_TRUE(Shown("0/ScrollView/Viewport/Content/ListItemAllDownload/AllDownload/DownIcon"));
    EXPECT_TRUE(contents[0]->IsAlreadyDownloaded()) << "what was downloaded stays";

    // An empty set of switches replaces the earlier one, so the last round downloads without the
    // slowdown.
    server->SetFaults({});
    Steps(70);
    Tap("0/ScrollView/Viewport/Content/ListItemAllDownload/AllDownload");
    // An empty queue alone would also describe the moment before the tap has queued anything, so
    // the last content in catalogue order must have arrived as well.
    ASSERT_TRUE(StepUntil([&] { return main->Downloads().Empty() && contents.back()->IsAlreadyDownloaded(); }));
    Step();
    EXPECT_TRUE(Shown("0/ScrollView/Viewport/Content/ListItemAllDownload/AllDownload/DoneIcon"));
}

// Two downloaded calls of one category are needed: the first is played to its end, the other is
// there to be offered afterwards.
TEST_F(MainScreenTest, ACallRingsWithTheCameraConnectsEndsAndOffersAnotherStory) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    Character& call = DownloadTwoCallsOfOneCategory();
    Tap(ItemOf(call));
    EXPECT_TRUE(main->IsPlaying());
    EXPECT_TRUE(Shown("CallAnimation"));
    EXPECT_TRUE(Shown("WebcamPanel/Webcam"));
    EXPECT_TRUE(Shown("CallBtn"));
    EXPECT_FALSE(Shown("CallEndBtn"));
    // While it rings the list takes no taps: nothing else starts or queues.
    const std::size_t queued = main->Downloads().Entries().size();
    // This asks for the call directly instead of tapping the list, so the request reaches the
    // screen even while the list takes no taps. The current call must stay the same.
    main->PlayContentsWithId(call.Id());
    EXPECT_EQ(main->Plays().Current(), &call);
    // 1.5 seconds lies inside the 2 seconds of ringing, so the button for ending the call must
    // still be hidden. Connect then carries the call on to the connected screen.
    StepSeconds(1.5);
    EXPECT_FALSE(Shown("CallEndBtn")) << "it rings for 2 seconds";
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_TRUE(Shown("SmallWebcamPanel/SmallWebcam"));
    EXPECT_FALSE(Shown("WebcamPanel"));
    EXPECT_FALSE(Shown("Background"));
    EXPECT_FALSE(Shown("PhoneList"));
    EXPECT_TRUE(Shown("TopNotch"));
    // The character's object exists while the call is connected and must be null again after the
    // end, which is how the test sees that the call was released.
    EXPECT_NE(call.CharacterObject(), nullptr);
    EXPECT_EQ(main->Downloads().Entries().size(), queued);

    // The call is left to run to its own end, so the wait gets the kWholeCall limit instead of the
    // default one.
    ASSERT_TRUE(StepUntil([&] { return !main->IsPlaying(); }, kWholeCall));
    ExpectListRestored();
    EXPECT_EQ(call.CharacterObject(), nullptr) << "the call was released";
    Steps(30);
    EXPECT_TRUE(log.Contains("Another story offered"));
    ASSERT_TRUE(Shown("ConnectBtn"));
    Tap("ConnectBtn");
    ASSERT_TRUE(StepUntil([&] { return main->IsPlaying(); }));
    // Contents are compared by address: the same Character object stands for a call in the list,
    // in the queue and in the plays.
    EXPECT_NE(main->Plays().Current(), &call) << "another call connects";
    EXPECT_TRUE(Shown("CallAnimation"));
}

TEST_F(MainScreenTest, HoldingTheCallEndButtonThreeSecondsHangsUpAndRestoresTheList) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    Character& call = DownloadTwoCallsOfOneCategory();
    Tap(ItemOf(call));
    ASSERT_NO_FATAL_FAILURE(Connect());
    // The hold is fed as a separate press and release at the button's centre, because Tap could
    // not keep the pointer down while time passes.
    engine::GameObject& end = Object("CallEndBtn");
    const engine::Vector2 centre = engine::ScreenRect(end).Center();
    // Released after 2 seconds: nothing happens.
    engine.GetInputFeed().PointerDown(0, centre);
    StepSeconds(2);
    EXPECT_TRUE(Shown("CallEndInfo"));
    engine.GetInputFeed().PointerUp(0, centre);
    Steps(3);
    EXPECT_TRUE(main->IsPlaying());
    EXPECT_FALSE(Shown("CallEndInfo"));
    // Held for 3 seconds: the call ends like any call's end, and nothing follows it.
    engine.GetInputFeed().PointerDown(0, centre);
    // 3.2 seconds is the three-second hold with 0.2 to spare. The pointer is still down during the
    // checks that follow, so the call must end by the length of the hold and not by the release.
    StepSeconds(3.2);
    EXPECT_FALSE(main->IsPlaying());
    ExpectListRestored();
    EXPECT_TRUE(main->Plays().Entries().empty());
    engine.GetInputFeed().PointerUp(0, centre);
    // The call that ends by itself has its offer logged after 30 steps. Here twice as many pass
    // before the test concludes that no offer comes, although a second downloaded call is there.
    Steps(60);
    EXPECT_FALSE(log.Contains("Another story offered"));
    EXPECT_FALSE(main->IsPlaying());
}

TEST_F(MainScreenTest, ACallThatCannotLoadStopsRingingAndSaysSo) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    Character& call = *FirstPage().front();
    // The call is first downloaded properly, so the tap below plays it instead of downloading it.
    // The stream that overwrites the bundle is a temporary, closed at the end of its statement, so
    // the damage is on disk before the tap.
    DownloadByTap(call);
    // The bundle is damaged after it arrived: it is still there, but does not load.
    { std::ofstream(call.FilePath(), std::ios::binary | std::ios::trunc) << "not a bundle"; }
    Tap(ItemOf(call));
    ASSERT_TRUE(StepUntil([&] { return !main->IsPlaying(); }));
    EXPECT_TRUE(log.Contains(Constants::_contentsLoadFailed));
    ExpectListRestored();
    // The ringing starts before the load is known to fail, so the failure has to silence the sound
    // as well as bring the list back.
    EXPECT_FALSE(AudioPlaying("RingSound"));
}

TEST_F(MainScreenTest, ASongPlaysFullScreenAndTheListComesBack) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    Tap("RightBtn");
    Character& song = FirstItem(VxNetwork::CategoryType::SONG);
    DownloadByTap(song);
    Tap(ItemOf(song));
    EXPECT_TRUE(main->IsPlaying());
    EXPECT_TRUE(Shown("VideoComponent"));
    ASSERT_TRUE(StepUntil([&] { return log.Contains("Song playing"); }));
    ASSERT_TRUE(StepUntil([&] { return !main->IsPlaying(); }, kWholeCall));
    EXPECT_FALSE(Shown("VideoComponent")) << "the song's video object is hidden again";
    EXPECT_TRUE(Shown("SongList"));
    EXPECT_TRUE(Shown("Background"));

    // Its close button and the back key stop it at once, without the quit question.
    const struct {
        const char* name;
        std::function<void()> stop;
    } stops[] = {
        {"close button", [&] { Tap("CloseSongBtn"); }},
        {"back key", [&] {
             // The back key is reported straight to the application and not through the input
             // feed, so the way to stop steps its own two frames.
             DalboVx::Instance().NotifyBackEvent();
             Steps(2);
         }},
    };
    // Both ways start from a fresh play of the same song, and the trace names the way in a failure
    // message.
    for (const auto& way : stops) {
        SCOPED_TRACE(way.name);
        Steps(70);
        Tap(ItemOf(song));
        // The song is stopped only after its controls have appeared, so there is a running picture
        // for the stop to take away.
        ASSERT_TRUE(StepUntil([&] { return Shown("ControlPanel"); }));
        EXPECT_EQ(Object("SongTitle").GetComponent<engine::Text>()->text, song.Name());
        way.stop();
        EXPECT_FALSE(main->IsPlaying());
        EXPECT_FALSE(Shown("VideoComponent"));
        EXPECT_FALSE(Shown("VideoComponent/Picture")) << "the song's picture is gone";
        EXPECT_FALSE(Shown("PopupMainCommon"));
    }
}

TEST_F(MainScreenTest, TheSongsControlsPauseSeekLockAndFilterAndHideThemselves) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    Tap("RightBtn");
    Character& song = FirstItem(VxNetwork::CategoryType::SONG);
    DownloadByTap(song);
    Tap(ItemOf(song));
    // Checked straight after the tap, before any waiting, because the loading sign must be gone
    // again once the controls appear.
    EXPECT_TRUE(Shown("Controls/Loading")) << "a sign that the song is on its way";
    ASSERT_TRUE(StepUntil([&] { return Shown("ControlPanel"); })) << "the controls come with the picture";
    EXPECT_TRUE(Shown("VideoComponent/Picture"));
    EXPECT_FALSE(Shown("Controls/Loading"));
    EXPECT_TRUE(Shown("LockPanel/UnlockedBtn"));
    const VideoPlayerManager& video = VideoPlayerManager::Instance();
    EXPECT_TRUE(video.IsPlaying());

    // Play and pause.
    Tap("PlayBtn");
    // PlayBtn is one button for both actions, and its icon shows what the next tap would do:
    // PlayIcon while paused, PauseIcon while playing.
    EXPECT_FALSE(video.IsPlaying());
    EXPECT_TRUE(Shown("PlayBtn/PlayIcon"));
    EXPECT_FALSE(Shown("PlayBtn/PauseIcon"));
    Tap("PlayBtn");
    EXPECT_TRUE(video.IsPlaying());
    EXPECT_TRUE(Shown("PlayBtn/PauseIcon"));

    // Untouched, the controls go after 3 seconds; a touch of the picture brings them back, the
    // next one sends them away.
    StepSeconds(3.2);
    EXPECT_FALSE(Shown("ControlPanel"));
    EXPECT_FALSE(Shown("LockPanel"));
    // The picture is touched at a bare screen point instead of through a named object. Press and
    // release are both fed before the two frames are stepped.
    const auto touchThePicture = [&] {
        engine.GetInputFeed().PointerDown(0, {400, 420});
        engine.GetInputFeed().PointerUp(0, {400, 420});
        Steps(2);
    };
    touchThePicture();
    EXPECT_TRUE(Shown("ControlPanel"));
    touchThePicture();
    EXPECT_FALSE(Shown("ControlPanel"));
    // The touches alternate: the first showed the controls, the second hid them, and this third
    // one shows them again, since the filter buttons are tapped next.
    touchThePicture();

    // The screen filter lays its warm veil over the picture, and takes it away.
    Tap("ScreenOffBtn");
    EXPECT_TRUE(Shown("VideoComponent/BlueLight"));
    Tap("ScreenOnBtn");
    EXPECT_FALSE(Shown("VideoComponent/BlueLight"));

    // Locked, only the lock shows, whatever is touched; unlocked, the controls are back.
    Tap("UnlockedBtn");
    EXPECT_FALSE(Shown("ControlPanel"));
    EXPECT_TRUE(Shown("LockedBtn"));
    // The wait exceeds the 3 seconds after which untouched controls hide themselves. The lock
    // button must outlast that time, and the touch after it must not bring the controls back.
    StepSeconds(3.2);
    touchThePicture();
    EXPECT_FALSE(Shown("ControlPanel"));
    EXPECT_TRUE(Shown("LockedBtn"));
    Tap("LockedBtn");
    EXPECT_TRUE(Shown("ControlPanel"));

    // The back key leaves a locked song alone.
    Tap("UnlockedBtn");
    DalboVx::Instance().NotifyBackEvent();
    Steps(2);
    EXPECT_TRUE(main->IsPlaying());
    EXPECT_FALSE(Shown("PopupMainCommon")) << "no quit question hidden under the song";
    // Unlocked again because the controls stay hidden while the song is locked, and ForwardBtn is
    // tapped next.
    Tap("LockedBtn");


    Tap("ForwardBtn");
    EXPECT_TRUE(log.Contains("Seek Frame: "));
    // After the seek the song must finish within the default wait, not the kWholeCall limit given
    // to a song that plays through.
    ASSERT_TRUE(StepUntil([&] { return !main->IsPlaying(); }));
    EXPECT_FALSE(Shown("VideoComponent"));
    EXPECT_TRUE(Shown("SongList"));
}

TEST_F(MainScreenTest, ACallRequestOffersTheCallAndAnUnknownOneSaysSo) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    Character& call = DownloadTwoCallsOfOneCategory();
    // RequestCall gives a routine that the main screen has to run, so its effects can be checked
    // only after some frames have been stepped.
    main->StartRoutine(main->RequestCall("no_such_call"));
    Steps(3);
    EXPECT_TRUE(log.Contains(Constants::_callNotFound));
    EXPECT_FALSE(Shown("ConnectBtn"));

    main->StartRoutine(main->RequestCall(call.Id()));
    Steps(30);
    ASSERT_TRUE(Shown("ConnectBtn"));
    Tap("ConnectBtn");
    ASSERT_TRUE(StepUntil([&] { return main->IsPlaying(); }));
    EXPECT_EQ(main->Plays().Current(), &call);
    // Two entries are the least that can be there: the requested call and the other one downloaded
    // at the start.
    EXPECT_GE(main->Plays().Entries().size(), 2u) << "the other downloaded call follows as another story";

    // A request while the call plays waits for its end.
    ASSERT_NO_FATAL_FAILURE(Connect());
    main->StartRoutine(main->RequestCall(call.Id()));
    Steps(3);
    // The request must not put its offer over the running call. It is looked for only after the
    // call has come to its own end.
    EXPECT_FALSE(Shown("ConnectBtn"));
    ASSERT_TRUE(StepUntil([&] { return !main->IsPlaying(); }, kWholeCall));
    Steps(30);
    EXPECT_TRUE(log.Contains("Incoming call offered: " + call.Id()));
    EXPECT_FALSE(log.Contains("Another story offered")) << "the waiting call comes instead";
}

// Three presses cover the cases: the first opens the question, the second closes it without
// quitting, and the third opens it again so that it can be confirmed.
TEST_F(MainScreenTest, TheBackKeyClosesTheTopPopupElseAsksToQuit) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    DalboVx::Instance().NotifyBackEvent();
    Steps(30);
    ASSERT_TRUE(Shown("PopupMainCommon"));
    EXPECT_EQ(Object("PopupMainCommon/Panel/TitleText").GetComponent<engine::Text>()->text, Constants::_applicationQuitTitle);
    // With the question open the back key only closes it.
    DalboVx::Instance().NotifyBackEvent();
    Steps(60);
    EXPECT_FALSE(Shown("PopupMainCommon"));
    EXPECT_FALSE(engine.QuitRequested());
    // Asked again and confirmed, the application quits.
    DalboVx::Instance().NotifyBackEvent();
    Steps(30);
    Tap("ConfirmBtn");
    Steps(60);
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(MainScreenTest, ARequestForADeletedCallOffersItsDownloadAndItRingsWhenBack) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    Character& call = DownloadTwoCallsOfOneCategory();
    // The parent deleted it in the downloaded-contents list; a reservation still names it.
    call.RemoveContents();
    // The contents are removed directly on the character, so the event is sent to tell the screen.
    // After that the item must be back to its DownIcon.
    DalboVx::Instance().NotifyDeleteEvent();
    Steps(3);
    ASSERT_FALSE(call.IsAlreadyDownloaded());
    EXPECT_TRUE(Shown(ItemOf(call) + "/DownIcon"));

    // Declined: nothing downloads.
    main->StartRoutine(main->RequestCall(call.Id()));
    Steps(30);
    EXPECT_TRUE(log.Contains("Call not downloaded, offered for download: " + call.Id()));
    EXPECT_EQ(Object("PopupMainCommon/Panel/MessageText").GetComponent<engine::Text>()->text, Constants::_callDownloadOffer);
    EXPECT_EQ(Object("PopupMainCommon/Panel/TitleText").GetComponent<engine::Text>()->text, call.Name());
    Tap("NegativeBtnPanel/CloseBtn");
    Steps(60);
    EXPECT_TRUE(main->Downloads().Empty());
    EXPECT_FALSE(Shown("PopupMainCommon"));

    // Accepted: it downloads with the list's progress, then rings without a second question.
    main->StartRoutine(main->RequestCall(call.Id()));
    Steps(30);
    Tap("ConfirmBtn");
    // The confirmed offer must put the call into the ordinary download queue, which is why its
    // list item shows the CancelIcon just as after a tap.
    ASSERT_TRUE(StepUntil([&] { return main->Downloads().Contains(call); }));
    EXPECT_TRUE(Shown(ItemOf(call) + "/CancelIcon"));
    ASSERT_TRUE(StepUntil([&] { return main->IsPlaying(); }));
    EXPECT_TRUE(call.IsAlreadyDownloaded());
    EXPECT_EQ(main->Plays().Current(), &call);
    EXPECT_TRUE(Shown("CallAnimation")) << "the ringing screen";
    EXPECT_TRUE(log.Contains("The downloaded call rings: " + call.Id()));
}

// Accepting the offer ties a ring to the download. The test ends that download in two ways, by a
// server error and by a tap, and then checks that a later download does not ring.
TEST_F(MainScreenTest, ACallWhoseDownloadFailsOrIsCancelledDoesNotRingLater) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    Character& call = *FirstPage().front();
    contentserver::FaultSwitches faults;
    faults.status.push_back({"/files/packages/" + call.Id() + ".zip", 500});
    server->SetFaults(faults);
    main->StartRoutine(main->RequestCall(call.Id()));
    Steps(30);
    Tap("ConfirmBtn");
    ASSERT_TRUE(StepUntil([&] { return log.Contains(Constants::_downloadFailed); }));
    EXPECT_FALSE(call.IsAlreadyDownloaded());

    // Asked again and cancelled by a tap on its item: a later download by hand only downloads.
    faults.status.clear();
    faults.trickle.push_back({"/files/packages/*", 20000});
    server->SetFaults(faults);
    Steps(70);
    main->StartRoutine(main->RequestCall(call.Id()));
    Steps(30);
    Tap("ConfirmBtn");
    ASSERT_TRUE(StepUntil([&] { return main->Downloads().IsDownloading(); }));
    Steps(70);
    // The tap takes the call out of the queue, and the ring that was waiting for this download has
    // to go with it.
    Tap(ItemOf(call));
    EXPECT_TRUE(main->Downloads().Empty());
    server->SetFaults({});
    Steps(70);
    DownloadByTap(call);
    // The call is now downloaded and could be played, so these frames give a leftover ring the
    // time to start before its absence is checked.
    Steps(30);
    EXPECT_FALSE(main->IsPlaying()) << "a download the child started by hand does not ring";
}

TEST_F(MainScreenTest, EachEventOfTheEventPopupGoesWhereItSays) {
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    // The opener is declared before the installation that points at it. Locals are destroyed in
    // reverse order, so it outlives that installation.
    engine::FakeUrlOpener opener;
    const engine::PlatformInstall<&engine::PlatformServices::urlOpener> openerInstalled(&opener);
    const std::vector<Category*> categories = Manager().GetCategory(VxNetwork::CategoryType::CALL).value();
    // The category case below uses categories[2], so there must be at least three.
    ASSERT_GE(categories.size(), 3u);
    engine::PagedView* calls = Object("PhoneList").GetComponentInChildren<engine::PagedView>();
    ASSERT_NE(calls, nullptr);
    // Gives the index of the keypad's current keyboard, or -1 when no keypad is found, so a case
    // can ask at any time during the wait.
    const auto keyboard = [&] {
        KeyPad* keypad = Object("KeypadList").GetComponentInChildren<KeyPad>();
        return keypad ? keypad->Index() : -1;
    };
    // The type and value go into the event as they stand, and arrived tells whether the screen has
    // reached the place they name.
    struct Case {
        const char* type;
        std::string value;
        std::function<bool()> arrived;
    };
    // categories[2] is expected on page 3. The value "organ" names neither of the two keyboards
    // tried before it and must lead to kPhone.
    const Case cases[] = {
        {"notice", "", [&] { return Shown("Notice"); }},
        {"faq", "", [&] { return Shown("FAQ"); }},
        {"url", "https://example.org/event", [&] { return opener.opened == std::vector<std::string>{"https://example.org/event"}; }},
        {"category", categories[2]->Id(), [&] { return Shown("PhoneList") && calls->CurrentPage() == 3; }},
        {"keypad", "piano", [&] { return Shown("KeypadList") && Shown("LeftBtnEffect") && keyboard() == KeyPad::kPiano; }},
        {"keypad", "xylophone", [&] { return Shown("KeypadList") && keyboard() == KeyPad::kXylophone; }},
        {"keypad", "organ", [&] { return Shown("KeypadList") && keyboard() == KeyPad::kPhone; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        Tap("MiddleBtn");
        // Each round starts from the calls tab on page 1, so the category case cannot pass on a
        // page left over from an earlier round.
        if (calls->CurrentPage() != 1) calls->SetPage(1, engine::PageMove::Immediate);
        VxNetwork::Event event;
        event.title = std::string("event ") + c.type;
        event.type = c.type;
        event.value = c.value;
        main->ShowEvent(*main->mainPanel, event);
        Steps(3);
        Tap("PopupEvent/Panel/Picture");
        // An expectation and not an assertion, so a case that does not arrive still gets its views
        // closed and the remaining cases run.
        EXPECT_TRUE(StepUntil([&] { return c.arrived(); }));
        EXPECT_FALSE(Shown("PopupEvent")) << "the popup closes";
        while (BaseUI::ReleaseTopView()) Steps(40);
        // The loop above steps frames only when it closes a view. These frames run in either case,
        // before the next round begins.
        Steps(40);
    }
    // An event of a type the application does not know opens nothing and leaves the screen.
    Tap("MiddleBtn");
    VxNetwork::Event unknown;
    unknown.title = "new";
    unknown.type = "quiz";
    unknown.value = "1";
    main->ShowEvent(*main->mainPanel, unknown);
    Steps(3);
    Tap("PopupEvent/Panel/Picture");
    Steps(40);
    EXPECT_TRUE(Shown("PhoneList"));
    EXPECT_EQ(calls->CurrentPage(), 1);
    EXPECT_FALSE(Shown("PopupEvent") || Shown("Notice") || Shown("FAQ"));
    // The opener collects addresses over the whole test, so the count must still be the one from
    // the url case.
    EXPECT_EQ(opener.opened.size(), 1u);
}

TEST_F(MainScreenTest, OnAFirstStartTheEventPopupsWaitForTheTutorial) {
    // Despite how the name reads, false is the value of a first start: with it the tutorial must
    // appear, as checked after opening.
    SaveManager::Instance().SetShowTutorial(false);
    VxNetwork::VersionInfoResult version;
    VxNetwork::Event event;
    event.id = 1;
    event.title = "새 통화";
    event.type = "keypad";
    event.value = "piano";
    version.events.push_back(event);
    // The event reaches the application through the callback given to OpenMainScreen, so the popup
    // has its event without a separate ShowEvent call.
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen([&](DalboVx& root) { root.SetAppVersionInfo(version); }));
    ASSERT_TRUE(Shown("Tutorial"));
    // The network probe of the events answers in real time, in a moment on loopback.
    EXPECT_FALSE(StepUntil([&] { return Shown("PopupEvent"); }, std::chrono::seconds(3))) << "nothing over the tutorial";
    EXPECT_TRUE(Shown("Tutorial"));
    Tutorial* tutorial = Object("Tutorial").GetComponent<Tutorial>();
    ASSERT_NE(tutorial, nullptr);
    tutorial->ClickEnd();
    // The same event that was held back must now appear by itself, since the test does nothing
    // more than end the tutorial.
    ASSERT_TRUE(StepUntil([&] { return Shown("PopupEvent"); }));
    EXPECT_FALSE(Shown("Tutorial"));
    EXPECT_TRUE(log.Contains("Event popup: 새 통화 (keypad)"));
}

}  // namespace
