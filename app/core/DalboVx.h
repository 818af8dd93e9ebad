#pragma once
// The application root: survives every scene change, starts the services in their fixed
// order, forwards the frame to the managers, turns the back key into a back event for its
// observers, keeps the stack of open popup views and the application's version records.
// Main thread only.
#include "core/AppConfigInfo.h"
#include "core/SingletonGameObject.h"
#include "network/models/VersionInfoResult.h"

#include "engine/core/ObserverList.h"
#include "engine/scene/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class WebViewInstance;

enum class UseResourceType { EditorResource = 0, AssetBundle = 1 };

class DalboVx : public SingletonGameObject<DalboVx> {
public:
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void BackEvent() = 0;
        virtual void DeleteComplete() = 0;
    };

    static inline int _referenceScreenWidth = 800;
    static inline int _referenceScreenHeight = 1280;

    // Every asset load of the running application uses asset bundles.
    static UseResourceType GetUseResourceType() { return UseResourceType::AssetBundle; }

    bool IsLiveBuild() const { return _liveBuild; }
    bool IsDebugMode() const { return _debugMode; }
    bool IsInitialized() const { return _initialized; }
    bool IsRunning() const { return _isRunning; }
    const AppConfigInfo& AppConfig() const { return _appConfig; }

    // View stack of open popups and pages, oldest first. A view pushed draws above every view
    // open before it: its canvas's sorting order is raised above theirs.
    void AddViews(engine::GameObject& view);
    void RemoveView(engine::GameObject& view);
    std::vector<engine::Handle<engine::GameObject>>& GetViews() { return viewQueues; }

    // The web-view manager's operations (ui/WebViewManager.h), for the pages.
    WebViewInstance& AddWebView(const std::string& name, int left, int top, int right, int bottom);
    bool OpenWebView(const std::string& name, const std::string& url, std::function<void(const std::string&)> callback,
                     bool transparent);
    bool CloseWebView(const std::string& name);
    bool SetWebViewMargins(const std::string& name, int left, int top, int right, int bottom);
    bool SetWebViewMargins(const std::string& name, float left, float top, float right, float bottom);
    int GetProgress(const std::string& name);

    // True when added; false (and nothing changes) when already registered.
    bool RegisterObserver(Observer* observer);
    // Removes the observer if present; answers false in every case.
    bool UnregisterObserver(Observer* observer);
    void NotifyBackEvent();
    void NotifyDeleteEvent();

    void SetAppVersionInfo(VxNetwork::VersionInfoResult appVersionInfo);
    // The server's record of this run, else the saved one, else none.
    const VxNetwork::VersionInfoResult* VersionInfo() const;
    void LoadAppVersion();
    void SaveAppVersion();
    bool IsUpdateResource() const;
    // This run's resource package did not arrive: the server record of this run takes the
    // saved record's resource entry (an empty version when there is none), so that the record
    // saved next makes the following start fetch the package again.
    void KeepSavedResourceVersion();

    void SetQualityLevel(const std::string& qualityName);
    void SetScreenResolution();

    // Releases the services in their fixed order; the host calls it when the application quits.
    void OnApplicationQuit();

    // Settings of the scene the root is placed in.
    int _targetFrameRate = 60;
    bool _liveBuild = true;
    UseResourceType _resourceType = UseResourceType::AssetBundle;
    bool _debugMode = false;
    bool _controllFrameRate = false;

protected:
    void Awake() override;
    void Update() override;

private:
    void InitializeApplication();
    void Initialize();

    std::vector<engine::Handle<engine::GameObject>> viewQueues;
    AppConfigInfo _appConfig;
    std::string _buildRootPath;
    bool _initialized = false;
    bool _isRunning = false;
    std::optional<VxNetwork::VersionInfoResult> _appOldVersion;
    std::optional<VxNetwork::VersionInfoResult> _appVersionInfo;
    engine::ObserverList<Observer*> _observer;
};

// Shortcuts to the root's values.
class GET {
public:
    static const VxNetwork::VersionInfoResult* Version() { return DalboVx::Instance().VersionInfo(); }
};
