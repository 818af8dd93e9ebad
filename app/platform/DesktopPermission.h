#pragma once
// The desktop's permission side: nobody is asked. The camera counts as granted when the
// machine has a camera service with at least one camera (a real one, or --fake-camera), every
// other permission as granted, except those the host was told to refuse (--deny-permission),
// which lets a run show what a refusal does. Answers within the request's call.
#include "platform/PermissionBackend.h"

#include <string>
#include <vector>

class DesktopPermission : public PermissionBackend {
public:
    // `refused`: names, short or full, to answer as denied.
    explicit DesktopPermission(std::vector<std::string> refused);

    void Init() override {}
    void CheckPermissions(const std::string& permissionRationale, const std::vector<std::string>& permissions) override;

private:
    std::vector<std::string> _refused;  // full names
};
