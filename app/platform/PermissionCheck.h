#pragma once
// The process-wide front end of the runtime permissions: adds the platform's prefix to the
// names, asks the device side (PermissionBackend), and hands the answer to the caller once, on
// the main thread, through the engine's main-thread dispatcher (taken at construction, so the
// engine must exist first and outlive this object). At most one answer is pending: a new
// request replaces it, and an answer delivered once is cleared, so a second answer from the
// device side is dropped. The caller never hears inside its own call.
//
// Threads: OnRequestResult may be called on any thread; everything else is main thread only.
#include "core/Singleton.h"
#include "platform/PermissionBackend.h"
#include "platform/ResultEventArgs.h"

#include "engine/core/AliveToken.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class MainThreadDispatcher;
}

class PermissionCheck : public Singleton<PermissionCheck> {
public:
    // (grantedOrDenined, granted, denied), names in full.
    using PermissionCallback = std::function<void(bool grantedOrDenined, const std::vector<std::string>& granted,
                                                  const std::vector<std::string>& denied)>;
    using BackendFactory = std::function<std::unique_ptr<PermissionBackend>()>;

    static constexpr std::string_view kPermissionPrefix = "android.permission.";

    // Which device side the next PermissionCheck made asks; none: no device side (every request
    // is answered as granted, with a warning). The host sets it before the boot asks.
    static void SetBackendFactory(BackendFactory factory);

    // The application's fixed set, in the order asked: "READ_PHONE_STATE",
    // "READ_EXTERNAL_STORAGE", "WRITE_EXTERNAL_STORAGE", "CAMERA".
    static const std::vector<std::string>& ApplicationPermissions();
    // `name` with the platform's prefix, unless it has it already.
    static std::string FullName(std::string_view name);

    PermissionCheck();
    ~PermissionCheck();
    PermissionCheck(const PermissionCheck&) = delete;
    PermissionCheck& operator=(const PermissionCheck&) = delete;

    // Asks for the application's fixed set.
    void InitPermissions(const std::string& permissionRationale, PermissionCallback callback);
    // Asks for `permissions` (short or full names). With no names or no device side the
    // answer is (true, none, none), logged as a warning.
    void CheckPermissions(const std::string& permissionRationale, std::vector<std::string> permissions,
                          PermissionCallback callback);
    // An answer of the device side; any thread.
    void OnRequestResult(const ResultEventArgs& args);

    // Whether the last answer delivered refused `name` (short or full); false before any.
    bool IsDenied(std::string_view name) const;

private:
    void Deliver(const ResultEventArgs& args);

    engine::MainThreadDispatcher& _dispatcher;
    std::unique_ptr<PermissionBackend> _permission;
    PermissionCallback _callback;
    std::vector<std::string> _lastDenied;
    engine::AliveToken _alive;
};
