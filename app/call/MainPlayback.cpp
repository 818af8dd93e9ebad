// Main: the call and song flow, from the ringing screen to the end of a content, the play
// queue's next step, hanging up by holding the call-end button, and call requests from outside.
#include "call/Main.h"

#include "call/OrbiPlayerManager.h"
#include "call/WebCamManager.h"
#include "catalog/Category.h"
#include "catalog/Character.h"
#include "catalog/CharacterManager.h"
#include "core/Constants.h"
#include "persist/SaveManager.h"
#include "core/VxFunction.h"
#include "platform/NetworkCheck.h"
#include "platform/VxInterpreter.h"
#include "ui/BaseUI.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PagedView.h"
#include "engine/ui/Text.h"

#include <memory>

namespace {

// How long the ringing screen shows before the call connects.
constexpr float kRingSeconds = 2;
// Played twice for each call: once to hold its first frame while ringing, and once in full when
// the call connects.
constexpr const char* kDoorState = "door_open";

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* found = object.Get()) found->SetActive(active);
}

WebCamManager* CameraOf(engine::GameObject* window) {
    return window ? window->GetComponent<WebCamManager>() : nullptr;
}

}  // namespace

// The current content is the only busy mark. It is set in ShowPhoneContents and cleared in
// CloseContentsPlayer, so ringing and loading count as busy too.
bool Main::IsBusy() const { return currentCharacter != nullptr; }

engine::AudioSource* Main::AudioOf(const engine::Handle<engine::GameObject>& object) const {
    engine::GameObject* found = object.Get();
    return found ? found->GetComponent<engine::AudioSource>() : nullptr;
}

// Brings the music in line with the preference from whatever state it is in: it pauses it, resumes
// it after a pause, or starts it when it was not playing. Calling it while the music already plays
// changes nothing.
void Main::PlayBackgroundMusic() {
    engine::AudioSource* music = AudioOf(bgSound);
    if (!music || !music->clip) return;
    // The preference read here is the background music switch: true means it plays.
    if (!SaveManager::Instance().GetIsBackgroundMuted())
        music->Pause();
    else if (music->IsPaused())
        music->UnPause();
    else if (!music->IsPlaying())
        music->Play();
}

void Main::SetPlayQueueList(const std::vector<Character*>& list, Character& data, bool isShuffle) {
    playQueue.SetPlayQueueList(list, data, isShuffle);
}

// Each call and song starts here. Null, as from a queue with nothing current, and a second start
// while busy are both ignored. The current content is set before either path begins, because both
// compare against it once loading has finished.
void Main::ShowPhoneContents(Character* data) {
    if (!data || IsBusy()) return;
    currentCharacter = data;
    engine::log::Info("ShowPhoneContents {0}", data->Id());
    if (data->Type() == VxNetwork::CategoryType::CALL)
        StartRoutine(PlayCallContents());
    else
        ShowSongsPlayer(*data);
}

// Shows the ringing screen, loads the call meanwhile and passes the result to OnCallLoaded. The
// content is kept in a local variable so that, after the waits, the routine can tell whether it is
// still the current one.
engine::Routine Main::PlayCallContents() {
    Character* data = currentCharacter;
    // While this is set PressCallEndBtn does nothing, so a call can't be hung up before it
    // connects.
    ringing = true;
    if (engine::AudioSource* ring = AudioOf(ringSound); ring && ring->clip) {
        ring->loop = true;
        ring->Play();
    }
    SetActive(callBtn, true);
    SetActive(callEndBtn, false);
    SetActive(callAnimation, true);
    if (engine::GameObject* label = callerName.Get())
        if (engine::Text* text = label->GetComponent<engine::Text>()) text->text = data->Name();
    // The door rests on its first frame until the call connects.
    if (engine::Animator* door = doorAni.Get()) {
        // The animator must be on to take the state. The advance by zero time applies the first
        // frame, and switching the animator off then holds the door there.
        door->SetEnabled(true);
        door->Play(kDoorState, -1, 0);
        door->Advance(0);
        door->SetEnabled(false);
    }
    if (engine::GameObject* panel = webcamPanel.Get()) {
        // The panel's first child carries the camera. It is remembered so that OnCallLoaded and
        // ResetCallScreen can stop the same camera later.
        webcam = panel->GetChild(0);
        panel->SetActive(true);
        SetActive(webcam, true);
        if (WebCamManager* camera = CameraOf(webcam.Get())) camera->PlayWebCamera();
    }
    engine::log::Info("Ringing: {0}", data->Id());

    // The call loads while it rings, so that it connects as the ring ends.
    enum class Load { Waiting, Loaded, Failed };
    // Shared with the callback, which may still report after this routine has ended and so must
    // not write into the routine's own variables.
    const auto load = std::make_shared<Load>(Load::Waiting);
    const bool started = CharacterManager::Instance().StartLoading(
        [load](Character*, bool success, const std::string&) { *load = success ? Load::Loaded : Load::Failed; },
        *data);
    // A load that didn't start counts as failed at once, so that the wait below does not hang on a
    // result.
    if (!started) *load = Load::Failed;
    // The ring lasts at least this long. A load done after half a second still connects at 2
    // seconds; one that takes 5 connects at 5.
    co_await engine::WaitSeconds(kRingSeconds);
    const Load* state = load.get();  // the predicate holds no owner (see WaitUntil)
    co_await engine::WaitUntil([state] { return *state != Load::Waiting; });
    // The content may have been closed or replaced during the waits, and then this routine must
    // not touch the screen.
    if (currentCharacter != data) co_return;
    OnCallLoaded(*data, *load == Load::Loaded);
}

// The one way out of ringing, for success and failure alike. On success it swaps the ringing
// screen for the connected one and starts the content.
void Main::OnCallLoaded(Character& data, bool success) {
    ringing = false;
    if (!success) {
        // Never a ringing screen for ever: back to the list with a word why.
        engine::log::Error("The call {0} could not be loaded; back to the list", data.Id());
        VxInterpreter::Instance().ShowToast(Constants::_contentsLoadFailed, VxInterpreter::kToastLong);
        // The queue is emptied before closing, because CloseContentsPlayer asks it what comes next
        // and the failed call should lead back to the list.
        playQueue.Clear();
        CloseContentsPlayer();
        return;
    }
    if (engine::AudioSource* ring = AudioOf(ringSound)) ring->Stop();
    SetActive(callBtn, false);
    SetActive(callEndBtn, true);
    if (engine::Animator* door = doorAni.Get()) {
        door->SetEnabled(true);
        // This time the animator stays on, so the door opens from the frame it was held at.
        door->Play(kDoorState, -1, 0);
    }
    // The large picture's camera is stopped before the small one starts, so the two do not run at
    // the same time here.
    if (WebCamManager* camera = CameraOf(webcam.Get())) camera->StopWebCamera();
    SetActive(webcam, false);
    SetActive(webcamPanel, false);
    if (engine::GameObject* panel = smallWebcamPanel.Get()) {
        smallWebcam = panel->GetChild(0);
        panel->SetActive(true);
        SetActive(smallWebcam, true);
        if (WebCamManager* camera = CameraOf(smallWebcam.Get())) camera->PlayWebCamera();
    }
    // The background and all three tab lists are hidden during the call. ResetCallScreen brings
    // the background back, and CloseContentsPlayer the list that fits the content.
    SetActive(bg, false);
    SetActive(phoneList, false);
    SetActive(songList, false);
    SetActive(keypadList, false);
    // Paused, not stopped, so that PlayBackgroundMusic can later go on from the same place.
    if (engine::AudioSource* music = AudioOf(bgSound)) music->Pause();
    SetActive(_topNorchObject, true);
    engine::log::Info("Call connected: {0}", data.Id());
    const engine::Handle<Main> self(this);
    // A call that reaches its own end takes the same closing path as one that is hung up. The
    // handle covers the case that this object has gone by then.
    data.Play([self](Character*) {
        if (Main* main = self.Get()) main->CloseContentsPlayer();
    });
}

// The song screen and its title appear at once, while the song still loads. Playback begins only
// in the callback.
void Main::ShowSongsPlayer(Character& data) {
    SetActive(_videoComponentObject, true);
    if (engine::GameObject* title = _videoComponentObject.Get() ? _videoComponentObject->FindChild("SafeFrame/Controls/ControlPanel/TopBar/SongTitle") : nullptr)
        if (engine::Text* text = title->GetComponent<engine::Text>()) text->text = data.Name();
    const engine::Handle<Main> self(this);
    const auto loaded = [self](Character* song, bool success, const std::string&) {
        Main* main = self.Get();
        // A late result for a song that has been closed or replaced is dropped, including its
        // failure message.
        if (!main || main->currentCharacter != song) return;
        if (!success) {
            engine::log::Error("The song {0} could not be loaded; back to the list", song->Id());
            VxInterpreter::Instance().ShowToast(Constants::_contentsLoadFailed, VxInterpreter::kToastLong);
            main->playQueue.Clear();
            main->CloseContentsPlayer();
            return;
        }
        // The background music goes on until the song is ready, so there is no silence while it
        // loads.
        if (engine::AudioSource* music = main->AudioOf(main->bgSound)) music->Pause();
        engine::log::Info("Song playing: {0}", song->Id());
        song->Play([self](Character*) {
            if (Main* owner = self.Get()) owner->CloseContentsPlayer();
        });
    };
    // When loading can't start, the same callback is called directly with a failure, so both cases
    // give the message and return to the list.
    if (!CharacterManager::Instance().StartLoading(loaded, data)) loaded(&data, false, data.Id());
}

// Works for songs only; a call is ended by holding its button.
void Main::ClickSongClose() {
    if (!currentCharacter || currentCharacter->Type() != VxNetwork::CategoryType::SONG) return;
    engine::log::Info("Song closed: {0}", currentCharacter->Id());
    OrbiPlayerManager::Instance().Stop();
    // Closing by hand ends the whole run, so the queue is emptied before CloseContentsPlayer asks
    // for the next step.
    playQueue.Clear();
    CloseContentsPlayer();
}

// Undoes the ringing screen, the connected call and the song screen together, whichever was
// showing. Each step allows for an object that is missing or already hidden, so it can run from
// any of these states.
void Main::ResetCallScreen() {
    if (engine::AudioSource* ring = AudioOf(ringSound)) ring->Stop();
    if (WebCamManager* camera = CameraOf(webcam.Get())) camera->StopWebCamera();
    SetActive(webcam, false);
    if (WebCamManager* camera = CameraOf(smallWebcam.Get())) camera->StopWebCamera();
    SetActive(smallWebcam, false);
    if (engine::GameObject* end = callEndBtn.Get()) {
        if (engine::GameObject* info = end->FindChild("CallEndInfo")) info->SetActive(false);
        end->SetActive(false);
    }
    SetActive(callBtn, false);
    SetActive(callAnimation, false);
    SetActive(webcamPanel, false);
    SetActive(smallWebcamPanel, false);
    SetActive(_topNorchObject, false);
    SetActive(_videoComponentObject, false);
    SetActive(bg, true);
    ringing = false;
}

// The common end of calls and songs, whether they finish, fail or are closed. It clears the
// screen, releases the content, returns to the matching tab and then follows the play queue. A
// second call finds no current content and returns.
void Main::CloseContentsPlayer() {
    Character* ended = currentCharacter;
    if (!ended) return;
    PlayBackgroundMusic();
    ResetCallScreen();
    ended->Release();
    // Cleared before the next step is chosen, since ShowPhoneContents and RequestCall both turn
    // away while a content is current. The local variable still serves for the type and the log.
    currentCharacter = nullptr;
    const bool isCall = ended->Type() == VxNetwork::CategoryType::CALL;
    if (isCall)
        ClickMiddleBtn();
    else
        ClickRightBtn();
    engine::log::Info("Contents ended: {0}{1}", ended->Id(), isCall && isCallEndPress ? " (hung up)" : "");

    // A call asked for meanwhile goes before the rest of the queue. After a hang-up the queue is
    // left as it is, and AfterEnd learns of the hang-up from its second argument.
    if (waitingCall && !isCallEndPress) playQueue.Clear();
    switch (playQueue.AfterEnd(isCall, isCallEndPress)) {
        case PlayQueue::Next::PlayNext:
            ShowPhoneContents(playQueue.Current());
            return;
        case PlayQueue::Next::OfferAnotherStory:
            ShowAnotherStory();
            return;
        case PlayQueue::Next::Stop:
            OfferWaitingCall();
            return;
    }
}

// Asks before another call is connected. The play queue moves on only when the user accepts.
void Main::ShowAnotherStory() {
    const engine::Handle<Main> self(this);
    VxFunction::ShowCommonPopup(
        mainPanel.Get(), Constants::_randomCallTitle, Constants::_randomCallInfo,
        [self] {
            Main* main = self.Get();
            // The popup can be answered after something else has started, so the busy state is
            // checked again at that moment.
            if (!main || main->IsBusy()) return;
            main->ShowPhoneContents(main->playQueue.AcceptAnotherStory());
        },
        nullptr, 2, ConfirmBtnState::CALL, CancelBtnState::NORMAL);
    engine::log::Info("Another story offered");
}

void Main::OfferWaitingCall() {
    if (!waitingCall) return;
    // The id is taken out and the member reset before the request starts, because RequestCall may
    // store a new waiting call in the same member.
    std::string id = std::move(*waitingCall);
    waitingCall.reset();
    StartRoutine(RequestCall(std::move(id)));
}

void Main::PressCallEndBtn() {
    if (!currentCharacter || ringing) return;
    // Seconds the button must be held. Update counts them down, and letting go earlier cancels
    // through ExitCallEndBtn; a new press starts again from 3.
    callEndTime = 3;
    isCallEndPress = true;
    if (engine::GameObject* end = callEndBtn.Get())
        if (engine::GameObject* info = end->FindChild("CallEndInfo")) info->SetActive(true);
}

void Main::ExitCallEndBtn() {
    isCallEndPress = false;
    if (engine::GameObject* end = callEndBtn.Get())
        if (engine::GameObject* info = end->FindChild("CallEndInfo")) info->SetActive(false);
}

// Hands a finished network check to those waiting for it, then counts down a held call-end button.
void Main::Update() {
    if (std::optional<bool> reachable = networkCheck->Poll()) {
        // The callbacks are moved out before they run, so one added meanwhile is kept for a later
        // answer and does not disturb the loop. The clear is needed because a moved-from vector
        // has no guaranteed contents.
        std::vector<std::function<void(Main&, bool)>> waiting = std::move(afterNetworkCheck);
        afterNetworkCheck.clear();
        for (auto& then : waiting) then(*this, *reachable);
    }
    if (!isCallEndPress) return;
    callEndTime -= engine::Time::DeltaTime();
    if (callEndTime > 0) return;
    engine::log::Info("Call ended by holding the call-end button");
    // The close comes before ExitCallEndBtn because it reads the hang-up mark, which
    // ExitCallEndBtn resets. In the other order the call would count as having ended by itself.
    CloseContentsPlayer();
    ExitCallEndBtn();
}

// Searches the calls only, category by category, and gives the first match or null. A song's id is
// not found here.
Character* Main::FindCall(const std::string& id) const {
    for (Category* category : callCategory)
        for (Character* content : ContentsOf(*category))
            if (content->Id() == id) return content;
    return nullptr;
}

Character* Main::FindDownloadedCall(const std::string& id) const {
    Character* content = FindCall(id);
    return content && content->IsAlreadyDownloaded() ? content : nullptr;
}

// Walks a copy of the view list, so the list itself may change while views are released.
void Main::CloseOpenViews() {
    // Oldest first.
    for (const engine::Handle<engine::GameObject>& view : std::vector(DalboVx::Instance().GetViews()))
        if (engine::GameObject* object = view.Get())
            if (BaseUI* ui = object->GetComponent<BaseUI>()) ui->Release();
}

// Answers a call request in one of three ways: it is kept for later while a content is on, refused
// with a message when the id is unknown, or offered in a popup. The id is taken by value, so the
// routine owns it across the wait.
engine::Routine Main::RequestCall(std::string contentsId) {
    engine::log::Info("RequestCall contentsId: {0}, {1}, {2}", contentsId, VxInterpreter::Instance().IsCall(),
                      VxInterpreter::Instance().GetContentsId());
    if (IsBusy()) {
        engine::log::Info("RequestCall {0}: offered when the content now playing ends", contentsId);
        // Only one request waits; a later one replaces it.
        waitingCall = contentsId;
        co_return;
    }
    Character* content = FindCall(contentsId);
    if (!content) {
        engine::log::Warning("RequestCall {0}: no call in the catalogue has that id", contentsId);
        VxInterpreter::Instance().ShowToast(Constants::_callNotFound, VxInterpreter::kToastLong);
        co_return;
    }
    const bool downloaded = content->IsAlreadyDownloaded();
    const std::string title = content->Name();
    CloseOpenViews();
    co_await engine::EndOfFrame();
    // A call known but no longer on the device (its content was deleted) is offered for
    // download again, and rings as soon as it is back.
    const engine::Handle<Main> self(this);
    // The popup remembers whether the call was downloaded when it was offered. Both paths check
    // again on acceptance, so a call that has changed in the meantime is not played without its
    // content.
    VxFunction::ShowCommonPopup(
        mainPanel.Get(), title, downloaded ? Constants::_callResponseInfo : Constants::_callDownloadOffer,
        [self, contentsId, downloaded] {
            Main* main = self.Get();
            if (!main) return;
            if (downloaded)
                main->PlayContentsWithId(contentsId);
            else
                main->DownloadThenRing(contentsId);
        },
        nullptr, 2, downloaded ? ConfirmBtnState::CALL : ConfirmBtnState::NORMAL, CancelBtnState::NORMAL);
    if (downloaded)
        engine::log::Info("Incoming call offered: {0}", contentsId);
    else
        engine::log::Info("Call not downloaded, offered for download: {0}", contentsId);
}

// Sees that the call is downloaded and notes that it should ring afterwards. If it is already on
// the device, it rings without another download.
void Main::DownloadThenRing(const std::string& id) {
    Character* content = FindCall(id);
    if (!content) return;
    if (content->IsAlreadyDownloaded()) return RingWhenFree(id);
    // The calls tab at the call's page, so that its progress shows.
    ClickMiddleBtn();
    // The paged view is given page numbers from 1, while categories count from 0, so category 0 is
    // page 1.
    if (engine::PagedView* view = callPageView.Get()) view->SetPage(content->GetCategoryNum() + 1);
    if (downloadQueue.Contains(*content)) {
        // The call is already in the queue, so only the wish to ring is noted and it is not queued
        // a second time.
        callAfterDownload = id;
        return;
    }
    // The id is stored only once the network is known to be reachable; otherwise a failed attempt
    // would leave a call marked to ring.
    WhenNetworkChecked([content, id](Main& self, bool reachable) {
        if (!reachable) return self.ShowNoNetwork();
        self.callAfterDownload = id;
        self.DownloadOne(*content);
    });
}

// A download can finish while another content is on. The call then waits, and is offered in a
// popup when that content ends.
void Main::RingWhenFree(const std::string& id) {
    if (IsBusy()) {
        waitingCall = id;
        return;
    }
    engine::log::Info("The downloaded call rings: {0}", id);
    CloseOpenViews();
    PlayContentsWithId(id);
}

// Plays only a downloaded call and only when nothing else is on; otherwise it returns without a
// message.
void Main::PlayContentsWithId(const std::string& id) {
    if (IsBusy()) return;
    Character* content = FindDownloadedCall(id);
    if (!content) return;
    // The chosen call first, then the other downloaded calls of its category, so that
    // "another story" connects a different one.
    Category* category = CategoryOf(*content);
    // If the category can't be found, the queue holds just this one call.
    SetPlayQueueList(category ? ContentsOf(*category) : std::vector<Character*>{content}, *content, true);
    ShowPhoneContents(playQueue.Current());
}
