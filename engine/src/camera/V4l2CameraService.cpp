/*
 * Finds Video4Linux cameras by scanning a folder for device nodes, and opens one by its displayed
 * name. FindCameras collects the videoN entries in number order, probes each by opening it
 * briefly, and makes repeated names distinct. Devices and Open both run this scan afresh and keep
 * no list between calls, so a camera plugged in or removed shows up at the next call. The price is
 * that each call opens the candidate nodes again.
 */
#include "engine/camera/V4l2CameraService.h"

#include "V4l2Capture.h"
#include "engine/core/Log.h"

#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

struct Found {
    WebCamDevice device;
    std::filesystem::path path;
};

// The number of "videoN", or -1 for other names.
int VideoNumber(const std::string& name) {
    constexpr std::string_view prefix = "video";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    int number = -1;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data() + prefix.size(), end, number);
    // The whole rest of the name must be digits that fit an int: "video10" gives 10, while
    // "video2a" gives -1.
    return ec == std::errc() && ptr == end ? number : -1;
}

bool OffersYuyv(int fd) {
    v4l2_fmtdesc format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The driver lists one format per index and fails the call past the last one, which ends the
    // loop.
    for (format.index = 0; ioctl(fd, VIDIOC_ENUM_FMT, &format) == 0; ++format.index)
        if (format.pixelformat == V4L2_PIX_FMT_YUYV) return true;
    return false;
}

// The card name of a capture device we can stream from, or nothing.
std::optional<std::string> ProbeCamera(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd == -1) {
        // Lacking permission is something the user can put right, so it is logged. Other failures
        // to open just leave the device out.
        if (errno == EACCES || errno == EPERM)
            log::Warning("Camera {0} cannot be used: {1}. Add this user to the group that owns it (usually \"video\") "
                         "and log in again",
                         path.string(), std::strerror(errno));
        return std::nullopt;
    }
    std::optional<std::string> name;
    v4l2_capability capability{};
    if (ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0) {
        // One piece of hardware can own several nodes, such as one for pictures and one for
        // metadata. device_caps describes this node alone, whereas capabilities covers the whole
        // device, so the former is preferred when the driver fills it in.
        const std::uint32_t caps =
            (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
        if ((caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING) && OffersYuyv(fd)) {
            const char* card = reinterpret_cast<const char*>(capability.card);
            // strnlen bounds the read in case the name fills the array without a terminating zero.
            name = std::string(card, strnlen(card, sizeof capability.card));
            if (name->empty()) name = path.filename().string();
        }
    }
    ::close(fd);
    return name;
}

std::vector<Found> FindCameras(const std::filesystem::path& folder) {
    std::vector<std::pair<int, std::filesystem::path>> candidates;
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing; the scan ends with
    // what it has found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const int number = VideoNumber(it->path().filename().string());
        if (number >= 0) candidates.emplace_back(number, it->path());
    }
    // Directory order is unspecified. Sorting by number puts video2 before video10 and settles
    // which of two equal names stays plain.
    std::sort(candidates.begin(), candidates.end());

    std::vector<Found> found;
    for (const auto& [number, path] : candidates) {
        std::optional<std::string> name = ProbeCamera(path);
        if (!name) continue;
        const bool taken = std::any_of(found.begin(), found.end(), [&](const Found& f) { return f.device.name == *name; });
        // With two cameras called "Cam", the lower number keeps "Cam" and the other becomes "Cam
        // (/dev/video2)". The suffixed name goes back to plain if the first camera is removed.
        if (taken) *name += " (" + path.string() + ")";
        found.push_back({{*name, true}, path});
    }
    return found;
}

}  // namespace

V4l2CameraService::V4l2CameraService(std::filesystem::path deviceFolder) : deviceFolder_(std::move(deviceFolder)) {}

std::vector<WebCamDevice> V4l2CameraService::Devices() {
    std::vector<WebCamDevice> devices;
    for (Found& found : FindCameras(deviceFolder_)) devices.push_back(std::move(found.device));
    return devices;
}

std::unique_ptr<CameraCapture> V4l2CameraService::Open(const std::string& deviceName, const CaptureRequest& request,
                                                       std::string& error) {
    // Names are matched after suffixes are added, so the caller must pass a name exactly as
    // Devices returned it.
    for (const Found& found : FindCameras(deviceFolder_))
        if (found.device.name == deviceName) return V4l2Capture::Open(found.path, request, error);
    error = "there is no camera of that name (it may have been disconnected)";
    return nullptr;
}

}  // namespace engine
