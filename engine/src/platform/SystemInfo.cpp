/*
 * Describes the machine and its system as text for display or reports, from files under /sys and
 * /etc with uname filling the gaps. Unreadable sources yield empty strings, which the two public
 * functions leave out of their result.
 */
#include "engine/platform/SystemInfo.h"

#include "engine/core/Text.h"

#include <sys/utsname.h>

#include <fstream>
#include <string_view>

namespace engine {
namespace {

std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return std::string(text::Trim(line));
}

// PRETTY_NAME of os-release, its quotes removed.
std::string OsReleaseName() {
    std::ifstream in("/etc/os-release");
    constexpr std::string_view kKey = "PRETTY_NAME=";
    for (std::string line; std::getline(in, line);) {
        // A match at position 0 is required, so a commented-out line or a longer key ending in the
        // same name is skipped.
        if (line.rfind(kKey, 0) != 0) continue;
        std::string value(text::Trim(std::string_view(line).substr(kKey.size())));
        // Quotes go only as a matching pair; the size test keeps a lone quote from counting as
        // both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

}  // namespace

std::string DeviceModel() {
    const std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
    const std::string product = FirstLine("/sys/class/dmi/id/product_name");
    // The space is added only when both parts exist, so one missing file leaves no stray blank.
    std::string model = vendor.empty() || product.empty() ? vendor + product : vendor + " " + product;
    if (!model.empty()) return model;
    utsname system{};
    // Without DMI data the hardware name of the kernel, such as "x86_64", stands in.
    return ::uname(&system) == 0 ? system.machine : "unknown";
}

std::string OperatingSystem() {
    utsname system{};
    const std::string kernel = ::uname(&system) == 0 ? std::string(system.sysname) + " " + system.release : "";
    const std::string name = OsReleaseName();
    if (name.empty()) return kernel;
    if (kernel.empty()) return name;
    return name + ", " + kernel;
}

}  // namespace engine
