/*
 * Decides each permission from two facts, the host's list of refusals and the presence of a
 * camera, then reports the granted and denied names in one synchronous answer.
 */
#include "platform/DesktopPermission.h"

#include "platform/PermissionCheck.h"

#include "engine/camera/CameraService.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace {

bool HasCamera() {
    engine::CameraService* cameras = engine::Platform().cameras;
    return cameras && !cameras->Devices().empty();
}

}  // namespace

DesktopPermission::DesktopPermission(std::vector<std::string> refused) {
    // Kept as full names because requests are matched by exact comparison.
    for (const std::string& name : refused) _refused.push_back(PermissionCheck::FullName(name));
}

void DesktopPermission::CheckPermissions(const std::string&, const std::vector<std::string>& permissions) {
    const std::string camera = PermissionCheck::FullName("CAMERA");
    ResultEventArgs args;
    for (const std::string& name : permissions) {
        const bool refused = std::find(_refused.begin(), _refused.end(), name) != _refused.end();
        const bool missing = name == camera && !HasCamera();
        (refused || missing ? args._denined : args._granted).push_back(name);
        if (missing && !refused) engine::log::Info("Permission {0}: refused, this computer has no camera", name);
    }
    // One denied name makes the whole answer false: with four names asked and only CAMERA missing,
    // three are granted and the flag is still false. An empty request gives true.
    args._grantedOrDenined = args._denined.empty();
    engine::log::Info("Desktop permissions granted: [{0}], denied: [{1}]", fmt::join(args._granted, ", "),
                      fmt::join(args._denined, ", "));
    OnRequestResult(args);
}
