// The desktop host: reads the options and settings, prepares the data directory, installs the
// desktop device services, starts the first scene with the application root, runs the frame
// loop (FrameLoop.h: a window or headless) until Ctrl-C, a quit request or --frames N, then shuts
// the application down in order.
#include "CameraSetup.h"
#include "FirstScene.h"
#include "FrameLoop.h"
#include "HostOptions.h"
#include "NotificationPresenter.h"
#include "ScriptDriver.h"
#include "ScriptLog.h"
#include "StartTemplate.h"
#include "StatusOverlayView.h"

#include "call/MainScene.h"
#include "core/AppSettings.h"
#include "core/DalboVx.h"
#include "platform/DesktopPermission.h"
#include "platform/PermissionCheck.h"
#include "ui/PopupKidsLock.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DesktopNotificationService.h"
#include "engine/platform/DesktopPushService.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/FilePreferenceStore.h"
#include "engine/platform/FreedesktopNotifications.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/web/HtmlWebView.h"

#include <atomic>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>

namespace {

std::atomic<bool> quitRequested{false};

void RequestQuit(int) { quitRequested = true; }

std::int64_t UtcMillisNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A mistake in what the user asked for: reported with exit code 2, like an unknown option.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

int Run(const HostOptions& options) {
    engine::log::SetDebugShown(options.verbose);
    // A script may wait for any line of the run, the first ones included.
    std::optional<ScriptLog> scriptLog;
    if (options.script) scriptLog.emplace();

    engine::Settings settings = engine::Settings::Load(
        AppSettings::Defaults(),
        {options.configFile ? std::optional<std::filesystem::path>(*options.configFile) : std::nullopt,
         engine::MissingConfigFile::Fail, engine::ProcessEnvironment(), options.settings});
    AppSettings::Install(std::move(settings));
    if (const std::string problem = AppSettings::AddressProblem(); !problem.empty()) throw UsageError(problem);

    if (options.checkOnly) {
        if (options.script) {
            if (const ParsedScript script = LoadScript(*options.script); !script.error.empty()) throw UsageError(script.error);
        }
        if (options.templateName && !std::filesystem::is_regular_file(std::filesystem::path(DALBO_RESOURCES_DIR) / (*options.templateName + ".json")))
            throw UsageError("there is no template " + *options.templateName + " (a path below resources/ without .json)");
        std::puts("dalbo-phone: the options and settings are fine");
        return 0;
    }

    const std::filesystem::path dataDir =
        engine::PrepareDataDirectory(options.dataDir.value_or(""), engine::ProcessEnvironment());

    const ScreenSize screenSize = options.screenSize.value_or(ScreenSize{engine::DesktopScreen::kDefaultWidth,
                                                                         engine::DesktopScreen::kDefaultHeight});
    engine::DesktopScreen screen(screenSize.width, screenSize.height);
    if (options.safeArea) screen.SetSafeAreaInsets(*options.safeArea);
    engine::FilePreferenceStore preferences(dataDir / engine::FilePreferenceStore::kFileName);
    engine::DesktopNotificationService notifications(dataDir / engine::DesktopNotificationService::kFileName,
                                                     UtcMillisNow);
    engine::DesktopPushService push(dataDir);
    engine::DesktopUrlOpener urlOpener;
    engine::HtmlWebViewFactory webViews;
    const std::unique_ptr<engine::CameraService> cameras = MakeCameraService(options);

    StatusOverlayView statusOverlay;

    // The services are in the platform's table from here until Run returns, taken out before
    // any of them goes.
    using engine::PlatformInstall;
    using engine::PlatformServices;
    const PlatformInstall<&PlatformServices::persistentDataPath> dataDirInstalled(dataDir);
    const PlatformInstall<&PlatformServices::preferences> preferencesInstalled(&preferences);
    const PlatformInstall<&PlatformServices::screen> screenInstalled(&screen);
    const PlatformInstall<&PlatformServices::notifications> notificationsInstalled(&notifications);
    const PlatformInstall<&PlatformServices::push> pushInstalled(&push);
    const PlatformInstall<&PlatformServices::urlOpener> urlOpenerInstalled(&urlOpener);
    const PlatformInstall<&PlatformServices::cameras> camerasInstalled(cameras.get());
    const PlatformInstall<&PlatformServices::overlay> overlayInstalled(&statusOverlay);
    const PlatformInstall<&PlatformServices::webViews> webViewsInstalled(&webViews);
    const PlatformInstall<&PlatformServices::launchCallContentsId> callInstalled(options.callContentsId);

    // A tapped notification reaches the named object's operation with the action's argument.
    notifications.SetTapHandler([](const engine::NotificationAction& action) {
        engine::SendMessage(action.gameObject, action.handlerMethod, action.identifier);
    });

    if (const std::optional<int> colour = options.gateColour)
        PopupKidsLock::SetColourChoiceForTesting([colour = *colour] { return colour; });

    PermissionCheck::SetBackendFactory([refused = options.deniedPermissions] {
        return std::make_unique<DesktopPermission>(refused);
    });

    engine::SetBuiltinResourcesFolder(DALBO_RESOURCES_DIR);

    // Headless runs (and machines whose audio does not open) play sounds silently.
    if (!options.headless) engine::OpenAudioDevice();

    engine::SteadyClock clock;
    engine::Engine engine(clock);
    // Due reservations show as a banner in the window, and through the desktop's notification
    // service too when the program has a window (a headless run never pops up on a desktop).
    std::unique_ptr<engine::FreedesktopNotifications> desktopNotifications;
    if (!options.headless) desktopNotifications = std::make_unique<engine::FreedesktopNotifications>();
    NotificationPresenter presenter(notifications, desktopNotifications.get());
    engine.AddPump(engine::FramePhase::Network, [&notifications, &presenter] {
        notifications.Poll(UtcMillisNow());
        presenter.Update();
    });
    RegisterFirstScene(engine.Scenes());
    RegisterMainScene(engine.Scenes());
    engine.Scenes().LoadScene(kFirstSceneName);

    std::signal(SIGINT, RequestQuit);
    std::signal(SIGTERM, RequestQuit);

    // The application shuts down in order however the loop ends, before the services it uses go.
    struct Shutdown {
        engine::FilePreferenceStore& preferences;
        ~Shutdown() {
            engine::log::Info("Application quit");
            if (DalboVx* root = DalboVx::FindInstance()) root->OnApplicationQuit();
            engine::CloseAudioDevice();
            preferences.Save();
        }
    } shutdown{preferences};

    if (options.templateName) StartTemplate(*options.templateName);
    return RunFrameLoop(engine, screen, options, quitRequested, scriptLog ? &*scriptLog : nullptr, &statusOverlay);
}

}  // namespace

int main(int argc, char** argv) {
    // libmpv (the video and song players) starts only while numbers are formatted the C way,
    // and changing the locale is unsafe once other threads run, so it is fixed here, before
    // any thread starts, and nothing sets it later. (C is every program's locale at start;
    // this keeps it so should anything before it ever choose the user's.)
    std::setlocale(LC_NUMERIC, "C");
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const HostOptionsResult parsed = ParseHostOptions(arguments);
    if (!parsed.error.empty()) return engine::ReportUsageError("dalbo-phone", parsed.error);
    if (parsed.options.help) {
        std::fputs(HostUsage("dalbo-phone").c_str(), stdout);
        return 0;
    }
    try {
        return Run(parsed.options);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "dalbo-phone: %s\n", error.what());
        return engine::kExitUsage;
    } catch (const engine::SettingsError& error) {
        std::fprintf(stderr, "dalbo-phone: %s\n", error.what());
        return engine::kExitUsage;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dalbo-phone: %s\n", error.what());
        return 1;
    }
}
