// Main: creation and start-up, the tabs, the settings button, the server's event popups, the
// tutorial and the back key; the registration of the component for templates.
#include "call/Main.h"

#include "catalog/Character.h"
#include "catalog/CharacterManager.h"
#include "core/Constants.h"
#include "core/TimeUtil.h"
#include "persist/SaveManager.h"
#include "core/VxFunction.h"
#include "platform/NetworkCheck.h"
#include "platform/VxInterpreter.h"
#include "call/KeyPad.h"
#include "call/VideoPlayerComponent.h"
#include "call/VideoPlayerManager.h"
#include "ui/BaseUI.h"
#include "ui/PopupEvent.h"
#include "ui/PopupKidsLock.h"
#include "ui/Setting.h"
#include "ui/UiTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/RectTransform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PagedView.h"

#include <algorithm>
#include <ctime>

namespace {

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* found = object.Get()) found->SetActive(active);
}

}  // namespace

// The download queue calls back into this object to start each download, and the play queue is
// given the test for what may be played: only contents already on the device.
Main::Main()
    : downloadQueue([this](Character& content) { StartDownload(content); }),
      playQueue([](const Character& content) { return content.IsAlreadyDownloaded(); }),
      networkCheck(std::make_unique<NetworkCheck>()) {}

// Defined here, where NetworkCheck is a complete type, because the unique_ptr member needs that to
// delete it.
Main::~Main() = default;

// Registers for the root's notifications and gives the catalogue the parents for characters and
// backgrounds. A parent that is not set is passed on as null.
void Main::Awake() {
    DalboVx::Instance().RegisterObserver(this);
    engine::Transform* contents = _contentsParents.Get() ? &_contentsParents->GetTransform() : nullptr;
    engine::Transform* backgrounds = _backgroundParents.Get() ? &_backgroundParents->GetTransform() : nullptr;
    CharacterManager::Instance().Attach(contents, backgrounds);
}

void Main::OnDestroy() {
    // The root may already be gone when the scene is torn down, so this uses the lookup that can
    // return null.
    if (DalboVx* root = DalboVx::FindInstance()) root->UnregisterObserver(this);
}

// Moves the screen's edges clear of notches and system bars. The changes are added to the present
// offsets, so running it twice would move everything twice; Start calls it once.
void Main::FitSafeArea() {
    const engine::Screen* screen = engine::Platform().screen;
    if (!screen) return;
    const engine::Rect safe = screen->SafeAreaInCanvas();
    // Heights are measured from the bottom of the canvas. With a canvas 2000 high and a safe area
    // from 60 that is 1840 high, the top margin is 2000 - 1900 = 100 and the bottom margin 60. The
    // lower limit of 0 keeps a safe area larger than the canvas from pulling things outwards.
    const float top = std::max(0.0f, screen->CanvasSize().y - (safe.y + safe.height));
    const float bottom = std::max(0.0f, safe.y);
    if (top <= 0 && bottom <= 0) return;
    // The first number lowers the top edge and the second raises the bottom edge. Opposite values
    // shift the object without resizing it, while two positive values shrink it from both ends.
    const auto move = [](engine::GameObject* object, float down, float up) {
        engine::RectTransform* rect = object ? object->GetRectTransform() : nullptr;
        if (!rect) return;
        rect->SetOffsetMax(rect->OffsetMax() - engine::Vector2{0, down});
        rect->SetOffsetMin(rect->OffsetMin() + engine::Vector2{0, up});
    };
    engine::GameObject& canvas = GetGameObject();
    // Shifted down by the top margin at full height; the tab bar below is shifted up in the same
    // way.
    move(canvas.FindChild("Background/Header"), top, -top);
    move(canvas.FindChild("Background/TabBar"), -bottom, bottom);
    // The lists lose height at both ends, so they still fit between the shifted header and tab
    // bar.
    for (const char* list : {"PhoneList", "SongList", "KeypadList"}) move(canvas.FindChild(list), top, bottom);
    move(smallWebcamPanel.Get(), top, -top);
    move(canvas.FindChild("CallAnimation/CallEndBtn"), -bottom, bottom);
    // The song's controls keep to the safe area, however they are turned; its picture does not.
    move(canvas.FindChild("VideoComponent/SafeFrame"), top, bottom);
    // This object is made exactly as high as the top margin. It is shown only during a connected
    // call.
    if (engine::RectTransform* notch = _topNorchObject.Get() ? _topNorchObject->GetRectTransform() : nullptr)
        notch->SetSizeDelta({notch->SizeDelta().x, top});
}

// Prepares the screen in order: layout, song screen, lists, then the first tab. After that it
// leaves events and call requests to a routine that waits for the tutorial.
void Main::Start() {
    FitSafeArea();
    // The song screen (the video player's picture and controls; its template draws it as a layer
    // over every view): the video player shows songs on it.
    if (engine::GameObject* songScreen = _videoComponentObject.Get()) {
        VideoPlayerManager& video = VideoPlayerManager::Instance();
        // The video player gets its screen and picture here, so this has to happen before the
        // first song is shown.
        video._componentsObject = songScreen;
        video._rawObject = songScreen->FindChild("Picture");
    }
    isButtonPress = false;
    callCategory.clear();
    songCategory.clear();
    playQueue.Clear();
    SetActive(_videoComponentObject, false);
    PlayBackgroundMusic();

    if (engine::GameObject* keypad = keypadList.Get())
        if (engine::GameObject* made = UiTemplates::Instantiate("UI/Main/KeyPad", keypad)) made->SetActive(true);
    // Type 0 fills the calls and type 1 the songs. Without the list object, that kind's categories
    // stay empty.
    if (engine::GameObject* list = phoneList.Get()) ListSetting(0, *list);
    if (engine::GameObject* list = songList.Get()) ListSetting(1, *list);
    // The calls tab is the one shown first.
    ClickMiddleBtn();
    engine::log::Info("Main screen: {0} call and {1} song categories", callCategory.size(), songCategory.size());

    // On a first start the tutorial comes first: the server's events and a call asked for at
    // launch wait until it has closed.
    engine::GameObject* tutorial = SaveManager::Instance().GetIsShowTutorial() ? nullptr : ShowTutorial();
    // The request is read now and carried along by value, so it survives however long the tutorial
    // stays open.
    std::optional<std::string> reservedCall;
    if (VxInterpreter::Instance().IsCall()) reservedCall = VxInterpreter::Instance().GetContentsId();
    StartRoutine(StartUpAfterTutorial(tutorial, std::move(reservedCall)));
}

// The tutorial is held by handle, which becomes null when it is destroyed. With no tutorial it is
// null from the beginning, and start-up goes on at the first check. The predicate refers to the
// routine's own parameter, which lives as long as the wait.
engine::Routine Main::StartUpAfterTutorial(engine::Handle<engine::GameObject> tutorial, std::optional<std::string> reservedCall) {
    co_await engine::WaitUntil([&tutorial] { return tutorial.Get() == nullptr; });
    StartUpEvents(std::move(reservedCall));
}

// The server's events' popups, or the call asked for at launch: a call request closes every
// open view, so with a call the events would only flash up and go.
void Main::StartUpEvents(std::optional<std::string> reservedCall) {
    if (reservedCall) {
        engine::log::Info("Event popups left out: the application was opened for a call");
        StartRoutine(RequestCall(std::move(*reservedCall)));
        return;
    }
    const VxNetwork::VersionInfoResult* version = DalboVx::Instance().VersionInfo();
    // Nothing is shown without version information, without events, or when event popups are
    // hidden for today. The network check is not even started then.
    if (!version || version->events.empty() || !PopupEvent::ShowsToday()) return;
    // The answer comes in a later Update, so the version information and the panel are looked up
    // again at that time.
    WhenNetworkChecked([](Main& self, bool reachable) {
        const VxNetwork::VersionInfoResult* info = DalboVx::Instance().VersionInfo();
        if (!reachable || !info || !self.mainPanel.Get()) return;
        // Each event gets its own popup, in the order the server listed them.
        for (const VxNetwork::Event& event : info->events) self.ShowEvent(*self.mainPanel, event);
    });
}

// Each of the three tab methods sets all three highlights and all three lists, so the result
// doesn't depend on which tab was open before.
void Main::ClickLeftBtn() {
    SetActive(leftBtnEffect, true);
    SetActive(middleBtnEffect, false);
    SetActive(rightBtnEffect, false);
    SetActive(keypadList, true);
    SetActive(phoneList, false);
    SetActive(songList, false);
}

// Also used to return to the calls after a call has ended and before a jump to a category's page.
void Main::ClickMiddleBtn() {
    SetActive(leftBtnEffect, false);
    SetActive(middleBtnEffect, true);
    SetActive(rightBtnEffect, false);
    SetActive(keypadList, false);
    SetActive(phoneList, true);
    SetActive(songList, false);
}

void Main::ClickRightBtn() {
    SetActive(leftBtnEffect, false);
    SetActive(middleBtnEffect, false);
    SetActive(rightBtnEffect, true);
    SetActive(keypadList, false);
    SetActive(phoneList, false);
    SetActive(songList, true);
}

// Rebinding and playing from time 0 restarts the animation on each press, even if the last one is
// still running.
void Main::PressSettingBtn() {
    engine::Animator* animator = settingBtn.Get() ? settingBtn->GetComponent<engine::Animator>() : nullptr;
    if (!animator) return;
    animator->SetEnabled(true);
    animator->Rebind();
    animator->Play("key_scale", -1, 0);
}

// The settings can't be opened while a call or song is on.
void Main::ClickSettingBtn() {
    if (IsBusy()) return;
    OpenGate();
}

// Opens the lock popup first. The settings are made only in its completion event, so closing the
// popup without solving it leads nowhere.
void Main::OpenGate() {
    PopupKidsLock* gate = UiTemplates::InstantiateWith<PopupKidsLock>("UI/Popup/PopupKidsLock", mainPanel.Get());
    if (!gate) return;
    gate->GetGameObject().SetActive(true);
    gate->UnlockComplete.AddListener(engine::Bind(engine::Handle<Main>(this), [](Main& self) {
        engine::log::Info("Parental gate passed: opening the settings");
        if (Setting* settings = Setting::Open(self.mainPanel.Get())) settings->GetGameObject().SetActive(true);
    }));
}

// A server event's popup: its picture opens the event, "오늘 하루 보지 않기" hides event popups
// for the rest of the day.
void Main::ShowEvent(engine::GameObject& parent, const VxNetwork::Event& data) {
    engine::log::Info("Event popup: {0} ({1})", data.title, data.type);
    PopupEvent* popup = UiTemplates::InstantiateWith<PopupEvent>("UI/Popup/PopupEvent", &parent);
    if (!popup) return;
    // The data and the listener are set before the popup is made active, so it appears already
    // filled in.
    popup->SetEventData(data);
    popup->OnSendEvent.AddListener(engine::Bind(engine::Handle<Main>(this), [](Main& self, VxNetwork::Event chosen) {
        self.OnSendEvent(chosen);
    }));
    popup->GetGameObject().SetActive(true);
}

// Carries out the event by its type; a type not listed here does nothing. The value means a web
// address, a category id or a keyboard name, depending on the type.
void Main::OnSendEvent(const VxNetwork::Event& data) {
    engine::log::Info("Event chosen: {0} {1}", data.type, data.value);
    if (data.type == "notice") return GotoMenu("Notice");
    if (data.type == "faq") return GotoMenu("FAQ");
    if (data.type == "url") {
        engine::OpenURL(data.value);
        return;
    }
    if (data.type == "category") {
        // Finds the call category whose id equals the value. The third one, at index 2, opens page
        // 3, since the view is given page numbers from 1. An unknown id leaves the present tab
        // open.
        for (std::size_t i = 0; i < callCategory.size(); ++i)
            if (callCategory[i]->Id() == data.value) {
                ClickMiddleBtn();
                if (engine::PagedView* view = callPageView.Get()) view->SetPage(static_cast<int>(i) + 1);
                return;
            }
        return;
    }
    if (data.type == "keypad") {
        ClickLeftBtn();
        // Any value other than "piano" or "xylophone", an empty one included, opens the phone
        // keyboard.
        const int keyboard = data.value == "piano" ? KeyPad::kPiano : data.value == "xylophone" ? KeyPad::kXylophone : KeyPad::kPhone;
        // Inactive children are searched too, so the keypad is found even when its object is
        // switched off.
        if (KeyPad* keypad = keypadList.Get() ? keypadList->GetComponentInChildren<KeyPad>(engine::Inactive::Include) : nullptr)
            keypad->SetShowKeyboard(keyboard);
    }
}

// Returns null when the template can't be made, and start-up then goes on without waiting.
engine::GameObject* Main::ShowTutorial() {
    engine::GameObject* tutorial = UiTemplates::Instantiate("UI/Tutorial/Tutorial", mainPanel.Get());
    if (tutorial) tutorial->SetActive(true);
    return tutorial;
}

// The notice and FAQ pages are the settings' own sub-pages, by the settings' names.
void Main::GotoMenu(const std::string& menuName) {
    // The name is added to the settings' template folder, so it must match a template there
    // exactly.
    if (engine::GameObject* page = UiTemplates::Instantiate(Setting::kTemplateFolder + menuName, mainPanel.Get()))
        page->SetActive(true);
}

// Does the first of three things that applies: it ends a song, closes the newest open view, or
// asks whether to quit.
void Main::BackEvent() {
    // A song covers the whole screen: the back key ends it, as its close button does, unless a
    // parent locked its controls.
    if (currentCharacter && currentCharacter->Type() == VxNetwork::CategoryType::SONG) {
        const VideoPlayerComponent* controls =
            _videoComponentObject.Get() ? _videoComponentObject->GetComponentInChildren<VideoPlayerComponent>(engine::Inactive::Include) : nullptr;
        // Without controls there is no lock to respect, so the song is closed. When locked, the
        // key is used up and nothing happens.
        if (!controls || !controls->IsLocked()) ClickSongClose();
        return;
    }
    // This is the root's own list, not a copy. Views that have been destroyed are dropped from its
    // end first, so that the last entry is one that still exists.
    std::vector<engine::Handle<engine::GameObject>>& views = DalboVx::Instance().GetViews();
    while (!views.empty() && !views.back().Get()) views.pop_back();
    if (!views.empty()) {
        if (BaseUI* view = views.back()->GetComponent<BaseUI>()) view->Release();
        return;
    }
    // Reached only when no view is open; the application quits only after the user confirms.
    VxFunction::ShowCommonPopup(
        mainPanel.Get(), Constants::_applicationQuitTitle, Constants::_applicationQuit,
        [] { VxFunction::AppQuit(); }, nullptr, 2, ConfirmBtnState::NORMAL, CancelBtnState::NORMAL);
}

// Deleting can affect contents in any category, so both lists are repainted in full.
void Main::DeleteComplete() { UIRefresh(); }

namespace {

// Makes Main known by name, so that templates can create it, connect buttons to its operations and
// fill in its object references. The strings are what templates use: renaming a method or field in
// C++ does no harm as long as its string stays the same.
const engine::ComponentRegistration<Main> kMain("Main", [](auto& type) {
    type.Operation("ClickLeftBtn", &Main::ClickLeftBtn)
        .Operation("ClickMiddleBtn", &Main::ClickMiddleBtn)
        .Operation("ClickRightBtn", &Main::ClickRightBtn)
        .Operation("PressSettingBtn", &Main::PressSettingBtn)
        .Operation("ClickSettingBtn", &Main::ClickSettingBtn)
        .Operation("PressCallEndBtn", &Main::PressCallEndBtn)
        .Operation("ExitCallEndBtn", &Main::ExitCallEndBtn)
        .Operation("ClickSongClose", &Main::ClickSongClose)
        .Operation("ButtonPressReset", &Main::ButtonPressReset)
        .Operation("RequestCall", &Main::RequestCall)
        .Field("phoneList", &Main::phoneList)
        .Field("songList", &Main::songList)
        .Field("keypadList", &Main::keypadList)
        .Field("leftBtnEffect", &Main::leftBtnEffect)
        .Field("middleBtnEffect", &Main::middleBtnEffect)
        .Field("rightBtnEffect", &Main::rightBtnEffect)
        .Field("mainPanel", &Main::mainPanel)
        .Field("bgSound", &Main::bgSound)
        .Field("settingBtn", &Main::settingBtn)
        .Field("bg", &Main::bg)
        .Field("callAnimation", &Main::callAnimation)
        .Field("ringSound", &Main::ringSound)
        .Field("callBtn", &Main::callBtn)
        .Field("callEndBtn", &Main::callEndBtn)
        .Field("doorAni", &Main::doorAni)
        .Field("webcamPanel", &Main::webcamPanel)
        .Field("smallWebcamPanel", &Main::smallWebcamPanel)
        .Field("_topNorchObject", &Main::_topNorchObject)
        .Field("_videoComponentObject", &Main::_videoComponentObject)
        .Field("_contentsParents", &Main::_contentsParents)
        .Field("_backgroundParents", &Main::_backgroundParents)
        .Field("callerName", &Main::callerName);
});

}  // namespace
