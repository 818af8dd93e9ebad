#pragma once
// The device services the system runs on. A host (the desktop program) or a test fixture
// installs the implementations once at start; everything else reads them from here.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class PreferenceStore;
class Screen;
class NotificationService;
class PushService;
class UrlOpener;
class StatusOverlay;
class CameraService;
class WebViewFactory;
namespace java {
class Bridge;
}

struct PlatformServices {
    std::filesystem::path persistentDataPath;  // the application's data directory
    PreferenceStore* preferences = nullptr;
    Screen* screen = nullptr;
    NotificationService* notifications = nullptr;
    PushService* push = nullptr;
    UrlOpener* urlOpener = nullptr;
    StatusOverlay* overlay = nullptr;  // none when headless
    CameraService* cameras = nullptr;  // none: the device has no camera
    WebViewFactory* webViews = nullptr;  // none: pages cannot be shown
    // The bridge to the device's Java runtime (a phone, or a test's JVM); none on the desktop,
    // where the desktop implementations of the device services are used.
    java::Bridge* java = nullptr;
    // Set when the application was opened by tapping a reserved call's notification: the
    // content to offer.
    std::optional<std::string> launchCallContentsId;
};

// The installed services (empty members until a host or fixture fills them).
PlatformServices& Platform();

}  // namespace engine
