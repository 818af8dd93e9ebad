#pragma once
// The desktop's stable identifier of this device for one application, derived so that the
// machine's own id never leaves this function: HMAC-SHA-256 of the application's salt keyed
// with the machine id, the first 128 bits as 32 lower-case hex digits. Different salts give
// unrelated ids, and an id does not reveal the machine id.
//
// The machine id is the systemd one (/etc/machine-id, 32 hex digits). Where the machine has
// none (or an unusable one), the data directory's own random id stands in for it (made once,
// kept in kInstallationIdFileName there), so the id is stable for that installation.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

inline constexpr const char* kInstallationIdFileName = "installation_id";

struct DeviceIdentitySources {
    std::filesystem::path machineIdFile = "/etc/machine-id";
    std::filesystem::path dataDirectory;
};

// Throws FileError when there is no usable machine id and no data directory to keep one in.
std::string DesktopDeviceId(const DeviceIdentitySources& sources, std::string_view salt);

}  // namespace engine
