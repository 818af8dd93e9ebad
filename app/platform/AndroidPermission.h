#pragma once
// The permission side of an Android device: the maker's native permission component
// (com.brelin.lib.PermissionCheck) through the engine's Java bridge. Init hands it a
// PermissionResultListener; its answers (on the component's thread) go to the result action.
// Without the bridge or the component, Init logs "AndroidPermission is not created." and
// every call "AndroidPermission is not created. you check is a call 'Init' method"; no answer
// ever comes. Main thread only, except the answers.
#include "platform/PermissionBackend.h"
#include "platform/PermissionResultListener.h"

#include "engine/java/JavaBridge.h"

#include <memory>
#include <string>
#include <vector>

class AndroidPermission final : public PermissionBackend {
public:
    static constexpr const char* kJavaClass = "com.brelin.lib.PermissionCheck";

    // Makes the native component (with the bridge of the platform, if any).
    AndroidPermission();
    ~AndroidPermission() override;

    void Init() override;
    // The names go as they are (PermissionCheck has prefixed them).
    void CheckPermissions(const std::string& permissionRationale, const std::vector<std::string>& permissions) override;
    void Release() override;

    // A method of the native component by name; whether it ran.
    template <class... A>
    bool SafeCall(const std::string& method, A&&... args) {
        if (!instance || !_bridge) {
            NotCreated();
            return false;
        }
        return _bridge->Call(instance, method, std::forward<A>(args)...);
    }

    const std::vector<std::string>& RequestedPermissions() const { return _requestPermission; }

private:
    void OnRequestResult(const void* sender, const ResultEventArgs& args) const;
    static void NotCreated();

    engine::java::Bridge* _bridge;
    engine::java::Object instance;
    std::unique_ptr<PermissionResultListener> _resultListener;
    IPermissionResultListener::Subscription _subscription = 0;
    std::vector<std::string> _requestPermission;
};
