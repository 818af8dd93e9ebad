#pragma once
// The boot scene's controller: a step machine from the logo to the main scene. It asks for the
// runtime permissions, loads the kept version record and catalogue, checks the network (off
// the main thread), asks the server for the newest version and offers or forces an update,
// shows the terms and the privacy policy until the user accepts both, brings the resource
// package up to date, merges the server's catalogues, fetches the missing thumbnails,
// re-downloads the previous generation's contents, and loads the scene "Main". It shows a
// loading text, a progress bar and the version text, and hears every server answer as a
// request observer.
//
// Every server failure reaches a defined end: a start with a kept record goes on offline, a
// first start shows a popup that offers to try again; failed downloads are left for the next
// boot. The resource version is recorded only once its package is unpacked.
//
// Threads: main thread, except the download store's callbacks (on its worker), which only set
// _downloadProgress and post their outcome to the main thread through the dispatcher.
#include "boot/IntroStep.h"
#include "boot/ThumbnailBatch.h"
#include "network/WebManager.h"

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class MainThreadDispatcher;
class Text;
}  // namespace engine
class Character;

class IntroManager : public engine::Component, public VxNetwork::WebObserver {
public:
    // The fixed request ids of the resource package and of every recovery download.
    static constexpr std::int32_t kResourceRequestId = 18;
    static constexpr std::int32_t kRecoveryRequestId = 17;
    // The scene loaded at the end.
    static constexpr const char* kMainSceneName = "Main";

    // The boot scene's objects (set by its template).
    engine::Handle<engine::GameObject> _introObject;      // logo and greeting
    engine::Handle<engine::GameObject> _loadingObject;    // loading text and progress bar
    engine::Handle<engine::GameObject> _agreementObject;  // the terms panel
    engine::Handle<engine::GameObject> _checkOnBtn;       // terms box checked
    engine::Handle<engine::GameObject> _checkOffBtn;      // terms box unchecked
    engine::Handle<engine::GameObject> _privacyOnBtn;
    engine::Handle<engine::GameObject> _privacyOffBtn;
    engine::Handle<engine::GameObject> _popupObject;  // parent of the popups
    engine::Handle<engine::GameObject> _progressObject;
    engine::Handle<engine::Text> _loadingText;
    engine::Handle<engine::Text> _agreementText;
    engine::Handle<engine::Text> _privacyText;
    engine::Handle<engine::Text> _versionText;
    engine::Handle<engine::Image> _loadingSlider;  // a filled image

    IntroStep CurrentStep() const { return _curStep; }
    float DownloadProgress() const { return *_downloadProgress; }

    // Logs "change step: {0}", stores the step, fills the bar and runs the step's entry action.
    void ChangeStep(IntroStep nextStep);
    // Shows the text; unless resetProgress is -1, sets the bar to it.
    void SetLoadingText(const std::string& text, float resetProgress);
    // Sets the bar to `value` clamped to 0..1.
    void OnChangeProgress(float value);
    void SetProgress(bool enable);

    // The terms panel's four boxes: each shows its checked or unchecked state, then tries to
    // go on (OnClickAgreementOk), which happens only when both boxes are checked and both texts
    // were shown.
    void OnClickAgreement(bool agreement);
    void OnClickPrivacy(bool agreement);
    void OnClickAgreementOk();

    // Offers (optional) or asks for (forced) an update when the server's newest version is
    // above the build's; true when a popup is shown.
    bool CheckUpdateClient();
    // Opens the application's store page.
    void UpdateClient();

    void WebResponseHandler(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result) override;
    void WebResponseProgress(const std::shared_ptr<VxNetwork::WebRequestState>& request,
                             const VxNetwork::ProgressArgs& progressArgs) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Steps and answers of the first part (IntroManager.cpp).
    engine::Routine LogoRoutine();
    void OnPermissionAnswer(bool grantedOrDenined, const std::vector<std::string>& denied);
    void StartIntroRoutine();
    void OnNetworkChecked(bool connected);
    void OnVersionAnswer(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result);
    // A version answer that cannot be used, or no network: offline with a kept start, else the
    // popup that tries again.
    void GoOnWithoutServer();
    void EnterAgreement();
    void OnTermsAnswer(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result, bool privacy);
    void ShowAgreementPanel();
    void EnterDone();
    engine::Routine LoadMainRoutine();

    // The download steps (IntroDownloads.cpp).
    void EnterPatchVersion();
    void OnResourceAnswer(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result);
    void OnResourceUnpacked(bool success);
    void EnterInitData();
    void OnCatalogueAnswer(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result, bool songs);
    void EnterDownload();
    void OnThumbnailAnswer(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result);
    void EnterRecoveryFile();
    void SendRecoveryHead();
    void OnRecoveryAnswer(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result);
    void OnRecoveryUnpacked(Character& item, bool success);
    void ContinueRecovery();

    // The popups (IntroPopups.cpp). A step given to one runs when its button is pressed.
    using Step = std::function<void(IntroManager&)>;
    void ShowNoNetworkPopup();
    void ShowRetryPopup(Step retry);
    void ShowUpdatePopup(bool forced);
    void ShowCameraRefusedPopup(Step then);
    // A callback that runs `step` while this component lives.
    std::function<void()> Then(Step step);

    // Hands a step from another thread to the main thread, where it runs in a later frame
    // while the IntroManager lives. Made on the main thread, then copied to the other one.
    struct MainThreadPost {
        engine::MainThreadDispatcher* dispatcher;
        engine::Handle<IntroManager> self;
        void operator()(Step step) const;
    };
    MainThreadPost Poster() { return {_dispatcher, engine::Handle<IntroManager>(this)}; }

    IntroStep _curStep = IntroStep::None;
    // 0..1; also written by the download store's worker, which may outlive this component.
    std::shared_ptr<std::atomic<float>> _downloadProgress = std::make_shared<std::atomic<float>>(0);
    int _totalThumbCount = 0;  // the thumbnails, then the contents to recover
    int _downloadedThumbCount = 0;
    std::deque<Character*> _tempCharacterQueue;
    engine::MainThreadDispatcher* _dispatcher = nullptr;

    std::future<bool> _networkCheck;  // the probe, running on a thread of its own
    ThumbnailBatch _thumbnails;
    // The package of this run's version record has been unpacked (or none was needed); until
    // then the kept resource version is what gets saved.
    bool _resourceInPlace = true;
    bool _agreementShown = false;  // both texts are on the panel
    std::string _agreementBody;
    bool _mainRequested = false;
};
