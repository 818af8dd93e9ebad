#pragma once
// The controller of the main scene, on the object "MainCanvas" (a reserved call's notification
// sends "RequestCall" to that name): the keypad, calls and songs tabs, the paged lists of the
// catalogue with each content's state, the download queue, the settings behind the parental
// gate, the server's event popups, the back key, and the call and song flow from the ringing
// screen to the end of a content with its play queue.
//
// One content at a time: while a call rings or plays, or a song plays, list taps and further
// call requests are held off (a reserved call asked for meanwhile is offered when the content
// ends). Main thread only; the network probe of a tap runs on a thread of its own.
//
// Split by concern: MainScreen.cpp (start-up, tabs, settings, events, back key),
// MainLists.cpp (the lists and their painting), MainDownload.cpp (taps and the download
// queue), MainPlayback.cpp (the call and song flow).
#include "call/DownloadQueue.h"
#include "call/PlayQueue.h"
#include "core/DalboVx.h"

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Animator;
class GameObject;
class PagedView;
class RectTransform;
class Transform;
}  // namespace engine

namespace VxNetwork {
struct Event;
}

class Category;
class Character;
class WebCamManager;
class NetworkCheck;

class Main : public engine::Component, public DalboVx::Observer {
public:
    Main();
    ~Main() override;

    // Scene references (set by the template).
    engine::Handle<engine::GameObject> phoneList, songList, keypadList;
    engine::Handle<engine::GameObject> leftBtnEffect, middleBtnEffect, rightBtnEffect;
    engine::Handle<engine::GameObject> mainPanel;
    engine::Handle<engine::GameObject> bgSound;
    engine::Handle<engine::GameObject> settingBtn;
    engine::Handle<engine::GameObject> bg, callAnimation, ringSound, callBtn, callEndBtn;
    engine::Handle<engine::Animator> doorAni;
    engine::Handle<engine::GameObject> webcamPanel, smallWebcamPanel;
    engine::Handle<engine::GameObject> _topNorchObject, _videoComponentObject;
    engine::Handle<engine::GameObject> _contentsParents, _backgroundParents;
    engine::Handle<engine::GameObject> callerName;  // the ringing screen's caller label

    // Tabs.
    void ClickLeftBtn();
    void ClickMiddleBtn();
    void ClickRightBtn();
    // Settings: press-and-hold, then the parental gate.
    void PressSettingBtn();
    void ClickSettingBtn();
    // Call-end button: held for 3 seconds it hangs up.
    void PressCallEndBtn();
    void ExitCallEndBtn();
    // The song's close button: the song stops and nothing follows it.
    void ClickSongClose();

    void OnPageChanged(int current, int previous);
    void GotoTop(engine::RectTransform& content);
    void UIRefresh();
    void UIRefresh(Category& category);

    // DalboVx observer.
    void BackEvent() override;
    void DeleteComplete() override;

    void ShowEvent(engine::GameObject& parent, const VxNetwork::Event& data);
    // The tutorial's object, or null when it does not load.
    engine::GameObject* ShowTutorial();
    void GotoMenu(const std::string& menuName);
    // What an event popup's action does, by the event's type.
    void OnSendEvent(const VxNetwork::Event& data);
    void ButtonPressReset();
    // Offers the call with this id (a notification tap, a launch for a call).
    engine::Routine RequestCall(std::string contentsId);
    void PlayContentsWithId(const std::string& id);

    // What the screen shows now (tests and scripts).
    bool IsPlaying() const { return currentCharacter != nullptr; }
    const DownloadQueue& Downloads() const { return downloadQueue; }
    const PlayQueue& Plays() const { return playQueue; }

    // The per-page state the list's buttons act on.
    struct PageData {
        Category* category = nullptr;
        std::vector<Character*> contents;
        engine::Handle<engine::GameObject> itemContainer;
    };

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Keeps the header, the tabs and the lists clear of the screen's cut-outs; the notch cover
    // is as tall as the cut-out.
    void FitSafeArea();

    // Lists (MainLists.cpp).
    void ListSetting(int type, engine::GameObject& list);
    // A page always opens at its top; only the shown page scrolls.
    void ResetPages(engine::PagedView& view, int current, int previous);
    engine::GameObject* InstantiateUnder(const char* templateName, engine::GameObject& parent);
    void PaintItem(Character& content);
    void ShowProgress(Character& content, float progress);
    void ShowQueued(Character& content);
    void ShowNotDownloaded(Character& content);
    void AllDownloadCheck3(Category& category);
    void AllDownloadCheck2(Character& data);
    void ShowCancelAll(Category& category, bool cancelAll);
    Category* CategoryOf(const Character& content) const;
    bool GetAllDownloadStatus(const Category& category) const;
    static bool AllDownloadCheck(const std::vector<Character*>& contents);
    const std::vector<Character*>& ContentsOf(const Category& category) const;

    // Taps and downloads (MainDownload.cpp).
    bool Debounce();
    void ClickItem(Character& content);
    void ClickAllDownload(Category& category);
    void ClickPlayAll(Category& category);
    void StartContinuous(Category& category);
    // Queues a content that is neither on the device nor queued, with the list's signs.
    void DownloadOne(Character& content);
    void QueueDownload(Character& content);
    void CancelDownload(Character& content);
    void StartDownload(Character& content);
    void OnDownloadReport(Character* content, float progress, float unzipProgress);
    // Runs `then` with whether the network answers, without holding up the frame.
    void WhenNetworkChecked(std::function<void(Main&, bool reachable)> then);
    void ShowNoNetwork();

    // The call and song flow (MainPlayback.cpp).
    bool IsBusy() const;
    void SetPlayQueueList(const std::vector<Character*>& list, Character& data, bool isShuffle);
    void ShowPhoneContents(Character* data);
    engine::Routine PlayCallContents();
    void ShowSongsPlayer(Character& data);
    void OnCallLoaded(Character& data, bool success);
    void CloseContentsPlayer();
    void ResetCallScreen();
    void ShowAnotherStory();
    void OfferWaitingCall();
    engine::Routine StartUpAfterTutorial(engine::Handle<engine::GameObject> tutorial, std::optional<std::string> reservedCall);
    void StartUpEvents(std::optional<std::string> reservedCall);
    void OpenGate();
    Character* FindCall(const std::string& id) const;
    Character* FindDownloadedCall(const std::string& id) const;
    void CloseOpenViews();
    // A call request for a call no longer on the device, accepted: it downloads, then rings.
    void DownloadThenRing(const std::string& id);
    // Rings the call now, or when the content now playing ends.
    void RingWhenFree(const std::string& id);
    void PlayBackgroundMusic();
    engine::AudioSource* AudioOf(const engine::Handle<engine::GameObject>& object) const;

    std::vector<Category*> callCategory;
    std::vector<Category*> songCategory;
    std::vector<PageData> callPages, songPages;
    engine::Handle<engine::PagedView> callPageView;
    DownloadQueue downloadQueue;
    bool isButtonPress = false;
    float callEndTime = 3;
    bool isCallEndPress = false;
    PlayQueue playQueue;
    Character* currentCharacter = nullptr;
    bool ringing = false;  // the ringing screen is up (or the call is loading)
    engine::Handle<engine::GameObject> webcam, smallWebcam;
    std::optional<std::string> waitingCall;  // a call request that came while a content played
    std::optional<std::string> callAfterDownload;  // the call that rings when its download completes
    std::unique_ptr<NetworkCheck> networkCheck;
    std::vector<std::function<void(Main&, bool)>> afterNetworkCheck;
};

// The name of the main scene and of its controller's object.
inline constexpr const char* kMainSceneName = "Main";
inline constexpr const char* kMainCanvasName = "MainCanvas";
