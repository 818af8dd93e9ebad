#pragma once
// The device side of the runtime permissions: asks the user (or, on the desktop, looks at what
// the machine has) and hands each answer to the result action, on any thread. Android's
// AndroidPermission and the desktop's DesktopPermission derive from it; PermissionCheck makes
// one at construction, sets its result action and calls Init.
#include "platform/ResultEventArgs.h"

#include <functional>
#include <string>
#include <vector>

class PermissionBackend {
public:
    using ResultAction = std::function<void(const ResultEventArgs& args)>;

    virtual ~PermissionBackend() = default;

    virtual void Init() = 0;
    // Asks for `permissions` (full names); the answer comes later through the result action.
    virtual void CheckPermissions(const std::string& permissionRationale, const std::vector<std::string>& permissions) = 0;
    virtual void Release() {}

    // Set once, before the first request.
    void SetResultAction(ResultAction action) { _resultAction = std::move(action); }

protected:
    void OnRequestResult(const ResultEventArgs& args) const {
        if (_resultAction) _resultAction(args);
    }

private:
    ResultAction _resultAction;
};
