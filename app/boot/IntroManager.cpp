#include "boot/IntroManager.h"

#include "boot/AgreementText.h"
#include "boot/DownloadAddress.h"
#include "catalog/CharacterManager.h"
#include "core/AppSettings.h"
#include "core/ApplicationConstants.h"
#include "core/Constants.h"
#include "core/DalboVx.h"
#include "core/UpdateState.h"
#include "network/C2SPacket.h"
#include "network/JsonResponse.h"
#include "persist/SaveManager.h"
#include "core/VxFunction.h"
#include "platform/PermissionCheck.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/platform/UrlOpener.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <fmt/format.h>

namespace {

const engine::ComponentRegistration<IntroManager> kRegistration("IntroManager", [](auto& type) {
    type.Field("_introObject", &IntroManager::_introObject)
        .Field("_loadingObject", &IntroManager::_loadingObject)
        .Field("_agreementObject", &IntroManager::_agreementObject)
        .Field("_checkOnBtn", &IntroManager::_checkOnBtn)
        .Field("_checkOffBtn", &IntroManager::_checkOffBtn)
        .Field("_privacyOnBtn", &IntroManager::_privacyOnBtn)
        .Field("_privacyOffBtn", &IntroManager::_privacyOffBtn)
        .Field("_popupObject", &IntroManager::_popupObject)
        .Field("_progressObject", &IntroManager::_progressObject)
        .Field("_loadingText", &IntroManager::_loadingText)
        .Field("_agreementText", &IntroManager::_agreementText)
        .Field("_privacyText", &IntroManager::_privacyText)
        .Field("_versionText", &IntroManager::_versionText)
        .Field("_loadingSlider", &IntroManager::_loadingSlider)
        .Operation("OnClickAgreement", &IntroManager::OnClickAgreement)
        .Operation("OnClickPrivacy", &IntroManager::OnClickPrivacy);
});

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.Get()) target->SetActive(active);
}

bool IsActive(const engine::Handle<engine::GameObject>& object) {
    const engine::GameObject* target = object.Get();
    return target && target->ActiveSelf();
}

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
    if (engine::Text* target = label.Get()) target->text = std::move(text);
}

// The logo's time on screen (setting "boot.logo_seconds"); 1 second when the setting is no number.
float LogoSeconds() {
    const std::string& text = AppSettings::Get(AppSettings::kLogoSeconds);
    float seconds = 1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || seconds < 0) {
        engine::log::Warning("boot.logo_seconds is \"{0}\", not a number of seconds; the logo shows for 1 second", text);
        return 1;
    }
    return seconds;
}

// Whether requests can go to the content server's address at all.
bool ServerAddressUsable() { return IsUsableAddress(AppSettings::Get(AppSettings::kServerBaseUrl)); }

}  // namespace

void IntroManager::Awake() {
    VxNetwork::WebManager::Instance().RegisterObserver(this);
    _dispatcher = &engine::Engine::Current().Dispatcher();
    SetText(_versionText,
            fmt::format("Ver. {0}({1})", ApplicationConstants::GetVersion(), ApplicationConstants::GetVersionCode()));
}

void IntroManager::Start() { ChangeStep(IntroStep::Logo); }

void IntroManager::OnDestroy() {
    if (VxNetwork::WebManager::HasInstance()) VxNetwork::WebManager::Instance().UnregisterObserver(this);
}

void IntroManager::Update() {
    if (_networkCheck.valid() && _networkCheck.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        OnNetworkChecked(_networkCheck.get());
    if (_curStep == IntroStep::PatchVersion || _curStep == IntroStep::Download || _curStep == IntroStep::RecoveryFile)
        OnChangeProgress(*_downloadProgress);
}

void IntroManager::MainThreadPost::operator()(Step step) const {
    dispatcher->Post(engine::Bind(self, std::move(step)));
}

void IntroManager::ChangeStep(IntroStep nextStep) {
    engine::log::Info("change step: {0}", ToString(nextStep));
    _curStep = nextStep;
    OnChangeProgress(1);
    switch (nextStep) {
        case IntroStep::Logo:
            StartRoutine(LogoRoutine());
            break;
        case IntroStep::Intro:
            SetActive(_introObject, true);
            PermissionCheck::Instance().InitPermissions(
                Constants::_permissionMessage,
                engine::Bind(engine::Handle<IntroManager>(this),
                             [](IntroManager& self, bool grantedOrDenined, const std::vector<std::string>&,
                                const std::vector<std::string>& denied) { self.OnPermissionAnswer(grantedOrDenined, denied); }));
            break;
        case IntroStep::Agreement:
            EnterAgreement();
            break;
        case IntroStep::PatchVersion:
            EnterPatchVersion();
            break;
        case IntroStep::InitData:
            EnterInitData();
            break;
        case IntroStep::Download:
            EnterDownload();
            break;
        case IntroStep::RecoveryFile:
            EnterRecoveryFile();
            break;
        case IntroStep::Skip:
            ChangeStep(IntroStep::Recovery);
            break;
        case IntroStep::Recovery:
            ChangeStep(IntroStep::Done);
            break;
        case IntroStep::Done:
            EnterDone();
            break;
        case IntroStep::None:
        case IntroStep::AppVersion:
        case IntroStep::MAX_:
            break;
    }
}

void IntroManager::SetLoadingText(const std::string& text, float resetProgress) {
    SetText(_loadingText, text);
    if (resetProgress != -1) OnChangeProgress(resetProgress);
}

void IntroManager::OnChangeProgress(float value) {
    if (engine::Image* bar = _loadingSlider.Get()) bar->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void IntroManager::SetProgress(bool enable) { SetActive(_progressObject, enable); }

engine::Routine IntroManager::LogoRoutine() {
    co_await engine::WaitSeconds(LogoSeconds());
    ChangeStep(IntroStep::Intro);
}

void IntroManager::OnPermissionAnswer(bool grantedOrDenined, const std::vector<std::string>& denied) {
    engine::log::Info("grantedOrDenined: {0}", grantedOrDenined);
    // The previous generation kept its data in Android's shared storage; elsewhere there is none.
    engine::log::Info("Old data migration: only Android devices have data of the previous generation; skipped");
    // The call then shows no picture of the child; the parent hears why once, not at every start.
    SaveManager& save = SaveManager::Instance();
    const bool cameraRefused =
        std::find(denied.begin(), denied.end(), PermissionCheck::FullName("CAMERA")) != denied.end();
    if (cameraRefused && !save.GetIsCameraRefusalShown()) {
        save.SetCameraRefusalShown(true);
        save.Save();
        ShowCameraRefusedPopup([](IntroManager& self) { self.StartIntroRoutine(); });
    } else {
        StartIntroRoutine();
    }
}

void IntroManager::StartIntroRoutine() {
    DalboVx::Instance().LoadAppVersion();
    try {
        CharacterManager::Instance().LoadData();
    } catch (const std::exception& error) {
        engine::log::Error("The kept catalogue could not be read ({0}); the boot goes on without it", error.what());
    }
    // The probe blocks for up to its time-out, so it runs off the main thread; Update takes the answer.
    _networkCheck = std::async(std::launch::async, [] { return VxFunction::IsConnectedNetwork(); });
}

void IntroManager::OnNetworkChecked(bool connected) {
    if (connected && ServerAddressUsable())
        VxNetwork::C2SPacket::SendRequest_AppVersion();
    else
        GoOnWithoutServer();
}

void IntroManager::GoOnWithoutServer() {
    if (SaveManager::Instance().GetIsStarted())
        ChangeStep(IntroStep::Skip);
    else
        ShowNoNetworkPopup();
}

void IntroManager::OnVersionAnswer(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result) {
    auto& answer = static_cast<VxNetwork::H_APP_VERSION&>(result);
    if (statusCode != VxNetwork::WebStatusCode::OK || !answer.result.result) {
        engine::log::Warning("The version answer could not be used; the boot goes on as without network");
        GoOnWithoutServer();
        return;
    }
    DalboVx::Instance().SetAppVersionInfo(*answer.result.result);
    if (!CheckUpdateClient()) ChangeStep(IntroStep::Agreement);
}

bool IntroManager::CheckUpdateClient() {
    const VxNetwork::VersionInfoResult* record = DalboVx::Instance().VersionInfo();
    if (!record) return false;
    std::int32_t major = 0, minor = 0, patch = 0;
    switch (static_cast<UpdateState>(ApplicationConstants::VersionInfo(record->lastVer, major, minor, patch))) {
        case UpdateState::Question:
            ShowUpdatePopup(false);
            return true;
        case UpdateState::Update:
            ShowUpdatePopup(true);
            return true;
        case UpdateState::None:
            break;
    }
    return false;
}

void IntroManager::UpdateClient() { engine::OpenURL(ApplicationConstants::GetAppDownloadUrl()); }

void IntroManager::EnterAgreement() {
    if (SaveManager::Instance().GetIsAgreement()) {
        SetActive(_introObject, false);
        SetActive(_loadingObject, true);
        ChangeStep(IntroStep::PatchVersion);
        return;
    }
    VxNetwork::C2SPacket::SendRequest_Agreement();
}

void IntroManager::OnTermsAnswer(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result,
                                 bool privacy) {
    const auto& answer = static_cast<VxNetwork::JsonResponse<VxNetwork::AgreementInfo>&>(result);
    const bool usable = statusCode == VxNetwork::WebStatusCode::OK && answer.result.result &&
                        !answer.result.result->body.empty();
    if (!usable) {
        // Nobody agrees to a text they were not shown: the same request again, when the user asks.
        engine::log::Warning("The {0} text did not arrive; the user is asked to try again", privacy ? "privacy" : "terms");
        ShowRetryPopup([privacy](IntroManager&) {
            if (privacy)
                VxNetwork::C2SPacket::SendRequest_Privacy();
            else
                VxNetwork::C2SPacket::SendRequest_Agreement();
        });
        return;
    }
    if (!privacy) {
        _agreementBody = UnescapeAgreementText(answer.result.result->body);
        VxNetwork::C2SPacket::SendRequest_Privacy();
        return;
    }
    SetText(_agreementText, std::move(_agreementBody));
    SetText(_privacyText, UnescapeAgreementText(answer.result.result->body));
    ShowAgreementPanel();
}

void IntroManager::ShowAgreementPanel() {
    SetActive(_introObject, false);
    SetActive(_agreementObject, true);
    SetActive(_checkOnBtn, false);
    SetActive(_checkOffBtn, true);
    SetActive(_privacyOnBtn, false);
    SetActive(_privacyOffBtn, true);
    _agreementShown = true;
}

void IntroManager::OnClickAgreement(bool agreement) {
    SetActive(_checkOnBtn, agreement);
    SetActive(_checkOffBtn, !agreement);
    OnClickAgreementOk();
}

void IntroManager::OnClickPrivacy(bool agreement) {
    SetActive(_privacyOnBtn, agreement);
    SetActive(_privacyOffBtn, !agreement);
    OnClickAgreementOk();
}

void IntroManager::OnClickAgreementOk() {
    if (!_agreementShown || _curStep != IntroStep::Agreement) return;
    if (!IsActive(_checkOnBtn) || !IsActive(_privacyOnBtn)) return;
    SaveManager& save = SaveManager::Instance();
    save.SetAgreeement(true);
    save.Save();
    SetActive(_loadingObject, true);
    SetActive(_agreementObject, false);
    ChangeStep(IntroStep::PatchVersion);
}

void IntroManager::EnterDone() {
    SaveManager& save = SaveManager::Instance();
    save.SetStarted(true);
    save.Save();
    DalboVx& root = DalboVx::Instance();
    if (!_resourceInPlace) root.KeepSavedResourceVersion();
    try {
        root.SaveAppVersion();
    } catch (const std::exception& error) {
        engine::log::Error("The version record could not be saved ({0}); the next start checks it again", error.what());
    }
    StartRoutine(LoadMainRoutine());
}

engine::Routine IntroManager::LoadMainRoutine() {
    engine::SceneManager& scenes = engine::Scenes();
    if (!scenes.HasBuilder(kMainSceneName)) {
        engine::log::Warning("This build has no main screen yet: an empty \"{0}\" scene is loaded", kMainSceneName);
        scenes.RegisterBuilder(kMainSceneName, [](engine::Scene&) {});
    }
    // Loading in single mode ends this scene, and with it this routine.
    engine::log::Info("Loading the scene {0}", kMainSceneName);
    scenes.LoadScene(kMainSceneName, engine::LoadSceneMode::Single);
    co_return;
}

void IntroManager::WebResponseHandler(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result) {
    if (!result.response) return;
    const VxNetwork::C2S seqId = result.response->seqId;
    if (statusCode != VxNetwork::WebStatusCode::OK)
        engine::log::Warning("web response handler is failed:{0}", VxNetwork::ToString(seqId));
    // Each answer is taken only in the step that asked for it; a late one is dropped.
    switch (seqId) {
        case VxNetwork::C2S::C_APPVERSION:
            if (_curStep == IntroStep::Intro) OnVersionAnswer(statusCode, result);
            break;
        case VxNetwork::C2S::C_AGREEMENT:
        case VxNetwork::C2S::C_PRIVACY:
            if (_curStep == IntroStep::Agreement && !_agreementShown)
                OnTermsAnswer(statusCode, result, seqId == VxNetwork::C2S::C_PRIVACY);
            break;
        case VxNetwork::C2S::C_RESOURCE_DOWNLOAD:
            if (_curStep == IntroStep::PatchVersion && result.response->id == kResourceRequestId)
                OnResourceAnswer(statusCode, result);
            break;
        case VxNetwork::C2S::C_CONTENTS:
        case VxNetwork::C2S::C_SONGS:
            if (_curStep == IntroStep::InitData) OnCatalogueAnswer(statusCode, result, seqId == VxNetwork::C2S::C_SONGS);
            break;
        case VxNetwork::C2S::C_THUMB_DOWNLOAD:
            if (_curStep == IntroStep::Download) OnThumbnailAnswer(statusCode, result);
            break;
        case VxNetwork::C2S::C_CONTENTS_RECOVERY_DOWNLOAD:
            if (_curStep == IntroStep::RecoveryFile && result.response->id == kRecoveryRequestId)
                OnRecoveryAnswer(statusCode, result);
            break;
        default:
            break;
    }
}

void IntroManager::WebResponseProgress(const std::shared_ptr<VxNetwork::WebRequestState>& request,
                                       const VxNetwork::ProgressArgs& progressArgs) {
    if (request && request->seqId == VxNetwork::C2S::C_RESOURCE_DOWNLOAD && request->id == kResourceRequestId &&
        _curStep == IntroStep::PatchVersion)
        *_downloadProgress = progressArgs.progress * 0.5f;
}
