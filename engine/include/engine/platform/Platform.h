#pragma once
// The device services the system runs on. A host (the desktop program) or a test fixture
// installs the implementations at start; everything else reads them from here.
//
// A service enters the table only through a PlatformInstall, which takes it out again (and
// puts back what was there before) when it goes. Made next to the service it installs, after
// it, the install goes first, so the table never points at a service that is gone:
//   engine::DesktopScreen screen(800, 600);
//   engine::PlatformInstall<&engine::PlatformServices::screen> screenInstalled(&screen);
// Installs of one member nest like the stack they live on: the last one made goes first.
// Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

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

// The installed services (empty members until a host or fixture installs them).
const PlatformServices& Platform();

namespace detail {
// The table itself, for PlatformInstall only.
PlatformServices& PlatformTable();
}  // namespace detail

// Puts `value` in the table's `Member` for as long as this object lives; restores the value
// it replaced when it goes.
template <auto Member>
class PlatformInstall {
public:
    using Value = std::remove_cvref_t<decltype(std::declval<PlatformServices&>().*Member)>;

    explicit PlatformInstall(Value value)
        : previous_(std::exchange(detail::PlatformTable().*Member, std::move(value))) {}
    ~PlatformInstall() { detail::PlatformTable().*Member = std::move(previous_); }
    PlatformInstall(const PlatformInstall&) = delete;
    PlatformInstall& operator=(const PlatformInstall&) = delete;

private:
    Value previous_;
};

}  // namespace engine
