#pragma once
// Facts about the device for support requests.
#include <string>

namespace engine {

// The maker and model of the machine ("LENOVO 20XW0055GE"), from the firmware's tables; the
// processor architecture ("x86_64") where the machine does not tell.
std::string DeviceModel();

// The operating system and its kernel ("Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64").
std::string OperatingSystem();

}  // namespace engine
