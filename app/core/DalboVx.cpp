#include "core/DalboVx.h"

#include "assets/ResourceManager.h"
#include "call/VideoPlayerManager.h"
#include "catalog/CharacterManager.h"
#include "core/ApplicationConstants.h"
#include "core/FileConstants.h"
#include "network/BigFileTransfer.h"
#include "network/WebManager.h"
#include "persist/SaveManager.h"
#include "core/VxFunction.h"
#include "platform/FirebaseManager.h"
#include "platform/MainThreadInvoke.h"
#include "platform/VxInterpreter.h"
#include "reserve/LocalNotificationManager.h"
#include "ui/WebViewManager.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <optional>

namespace {
// Built during static initialisation, so no other code has to call it. A new scene setting of the
// root needs its own Field entry here to be registered.
const engine::ComponentRegistration<DalboVx> kRegistration("DalboVx", [](auto& type) {
    type.Field("_targetFrameRate", &DalboVx::_targetFrameRate)
        .Field("_liveBuild", &DalboVx::_liveBuild)
        .Field("_resourceType", &DalboVx::_resourceType)
        .Field("_debugMode", &DalboVx::_debugMode)
        .Field("_controllFrameRate", &DalboVx::_controllFrameRate);
});
}  // namespace

void DalboVx::Awake() {
    engine::DontDestroyOnLoad(GetGameObject());
    InitializeApplication();
    Initialize();
}

void DalboVx::InitializeApplication() {
    // The store page and the update question read the version record of this run.
    ApplicationConstants::SetVersionRecordSource([]() -> const VxNetwork::VersionInfoResult* {
        const DalboVx* root = FindInstance();
        return root ? root->VersionInfo() : nullptr;
    });
    engine::Screen& screen = *engine::Platform().screen;
    screen.SetBackgroundLoadingPriority(engine::LoadingPriority::Low);
    if (_controllFrameRate) screen.SetTargetFrameRate(_targetFrameRate);
    screen.SetSleepTimeout(engine::kSleepTimeoutNeverSleep);
    SetScreenResolution();
    FileConstants::InitPath();
    _isRunning = true;
}

// The services start in this fixed order, each followed by its line in the log: the asset
// manager, the platform bridge, SaveManager, FirebaseManager, CharacterManager, the web-view
// manager, then the unzip worker. The main-thread queue's host is made right after the asset
// manager so that reports from other threads are drained from the first frame on.
void DalboVx::Initialize() {
    ResourceManager::Instance().Initialize();
    VxUtil::MainThreadInvoke::Instance();
    VxInterpreter::Instance();
    SaveManager::Instance();
    engine::log::Debug("DalboVx Initialize: SaveManager!!!");
    FirebaseManager::Instance();
    engine::log::Debug("DalboVx Initialize: FirebaseManager!!!");
    CharacterManager::Instance();
    engine::log::Debug("DalboVx Initialize: CharacterManager!!!");
    WebViewManager::Instance();
    _initialized = true;
    BigFileTransfer::Instance().Run();
    engine::log::Debug("DalboVx Initialize: BigFileTransfer!!!");
}

// Releases in the fixed order: the request manager, the push service, local notifications,
// SaveManager, the video player manager, CharacterManager, the asset manager, the worker.
void DalboVx::OnApplicationQuit() {
    VxNetwork::WebManager::Release();
    // Release has to precede DestroyInstance: the singleton templates' Instance() builds a new
    // object when none is held, so the reverse order would create one just to release it.
    FirebaseManager::Instance().Release();
    FirebaseManager::DestroyInstance();
    VxLocalNotification::LocalNotificationManager::Instance().Release();
    VxLocalNotification::LocalNotificationManager::DestroyInstance();
    SaveManager::DestroyInstance();
    VideoPlayerManager::DestroyInstance();
    CharacterManager::DestroyInstance();
    ResourceManager::Destroy();
    ResourceManager::DestroyInstance();
    BigFileTransfer::Instance().Release();
    BigFileTransfer::DestroyInstance();
}

void DalboVx::Update() {
    if (!_initialized) return;
    // Observers get the back event before the managers advance, so what they change is already in
    // place for this frame's OnUpdate calls.
    if (engine::Input::GetKeyDown(engine::Key::Escape)) NotifyBackEvent();
    ResourceManager::Instance().OnUpdate(engine::Time::DeltaTime());
    VxNetwork::WebManager::Instance().OnUpdate(engine::Time::DeltaTime());
}

void DalboVx::AddViews(engine::GameObject& view) {
    // The one place where a view's drawing place is given out: above every view open before it,
    // whatever their templates' sorting orders and wherever they were placed (a view's canvas is
    // a layer of its own, engine/ui/Canvas.h).
    std::optional<int> highest;
    for (const engine::Handle<engine::GameObject>& open : viewQueues)
        if (const engine::Canvas* canvas = open ? open->GetComponent<engine::Canvas>() : nullptr)
            highest = std::max(highest.value_or(canvas->sortingOrder), canvas->sortingOrder);
    if (engine::Canvas* canvas = view.GetComponent<engine::Canvas>(); canvas && highest)
        canvas->sortingOrder = std::max(canvas->sortingOrder, *highest + 1);
    viewQueues.emplace_back(&view);
}

// Removes the first entry for the view and keeps the order of the rest, so a view added twice
// stays listed once. An unknown view changes nothing.
void DalboVx::RemoveView(engine::GameObject& view) {
    auto found = std::find(viewQueues.begin(), viewQueues.end(), &view);
    if (found != viewQueues.end()) viewQueues.erase(found);
}

bool DalboVx::RegisterObserver(Observer* observer) {
    return observer && _observer.AddUnique(observer);
}

bool DalboVx::UnregisterObserver(Observer* observer) {
    _observer.Remove(observer);
    return false;
}

// An observer unregistered while the others are told is skipped, since it may be gone.
void DalboVx::NotifyBackEvent() {
    _observer.Notify([](Observer* observer) { observer->BackEvent(); });
}

void DalboVx::NotifyDeleteEvent() {
    _observer.Notify([](Observer* observer) { observer->DeleteComplete(); });
}

void DalboVx::SetAppVersionInfo(VxNetwork::VersionInfoResult appVersionInfo) {
    _appVersionInfo = std::move(appVersionInfo);
}

// The pointer leads into this object's own record, so it should not be kept across
// SetAppVersionInfo or LoadAppVersion, which overwrite the records.
const VxNetwork::VersionInfoResult* DalboVx::VersionInfo() const {
    if (_appVersionInfo) return &*_appVersionInfo;
    if (_appOldVersion) return &*_appOldVersion;
    return nullptr;
}

void DalboVx::LoadAppVersion() {
    bool loadSuccess = false;
    // Replaces the saved record alone; a record set through SetAppVersionInfo still wins in
    // VersionInfo.
    _appOldVersion = VxFunction::LoadData<VxNetwork::VersionInfoResult>(FileConstants::_appDataFile, loadSuccess);
}

// Writes the file but leaves _appOldVersion untouched, so a save does not change what
// IsUpdateResource answers; the next LoadAppVersion can.
void DalboVx::SaveAppVersion() {
    // With neither record there is nothing to keep: the file is left as it is.
    if (const VxNetwork::VersionInfoResult* record = VersionInfo())
        VxFunction::SaveData(FileConstants::_appDataFile, *record);
}

// Without a saved record the answer is true, even before the new record is set. After that, a
// missing new record or a missing resource part on either side gives false. The test is for
// inequality, so a lower new version counts as an update too.
bool DalboVx::IsUpdateResource() const {
    if (!_appOldVersion) return true;
    if (!_appVersionInfo) return false;
    if (!_appOldVersion->resource || !_appVersionInfo->resource) return false;
    return _appOldVersion->resource->version != _appVersionInfo->resource->version;
}

void DalboVx::KeepSavedResourceVersion() {
    if (!_appVersionInfo) return;
    _appVersionInfo->resource =
        _appOldVersion && _appOldVersion->resource ? *_appOldVersion->resource : VxNetwork::Resource{};
}

void DalboVx::SetQualityLevel(const std::string& qualityName) {
    engine::Screen& screen = *engine::Platform().screen;
    const std::vector<std::string> names = screen.QualityLevelNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        engine::log::Info("quality level: {0}", names[i]);
        // The position in the name list serves as the level number. The match is exact, and an
        // unknown name leaves the current level in force.
        if (names[i] == qualityName) screen.SetQualityLevel(static_cast<int>(i));
    }
    engine::log::Info("current quality level: {0}, vsync count: {1}", screen.QualityLevel(), screen.VSyncCount());
}

void DalboVx::SetScreenResolution() {
    engine::Screen& screen = *engine::Platform().screen;
    const int height = screen.Height();
    const float rate = static_cast<float>(screen.Width()) / static_cast<float>(height);
    const float referenceRate = static_cast<float>(_referenceScreenWidth) / static_cast<float>(_referenceScreenHeight);
    engine::log::Debug("SetScreenResolution: rate: {0}, {1}", rate, referenceRate);
    if (rate > referenceRate) {
        const int width = static_cast<int>(referenceRate * static_cast<float>(height));
        screen.SetResolution(width, height, engine::FullScreenMode::FullScreenWindow);
        engine::log::Info("SetScreenResolution: {0}, {1} = {2} = {3}, {4}", screen.Width(), screen.Height(), rate,
                          width, height);
    }
}

WebViewInstance& DalboVx::AddWebView(const std::string& name, int left, int top, int right, int bottom) {
    return WebViewManager::Instance().AddWebView(name, left, top, right, bottom);
}

bool DalboVx::OpenWebView(const std::string& name, const std::string& url, std::function<void(const std::string&)> callback,
                          bool transparent) {
    return WebViewManager::Instance().OpenWebView(name, url, std::move(callback), transparent);
}

bool DalboVx::CloseWebView(const std::string& name) { return WebViewManager::Instance().CloseWebView(name); }

bool DalboVx::SetWebViewMargins(const std::string& name, int left, int top, int right, int bottom) {
    return WebViewManager::Instance().SetWebViewMargins(name, left, top, right, bottom);
}

bool DalboVx::SetWebViewMargins(const std::string& name, float left, float top, float right, float bottom) {
    return WebViewManager::Instance().SetWebViewMargins(name, left, top, right, bottom);
}

int DalboVx::GetProgress(const std::string& name) { return WebViewManager::Instance().GetProgress(name); }
