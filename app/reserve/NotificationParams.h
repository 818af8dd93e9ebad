#pragma once
// One request to the device's notification service: show Title/Message after Delay ms, then
// every Repeat ms (0: once) on the listed days.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VxLocalNotification {

struct NotificationParams {
    int Id = 0;
    std::string Channel;
    std::int64_t Delay = 0;
    std::int64_t Repeat = 0;
    std::string Title;
    std::string Message;
    std::string Ticker;
    std::vector<std::string> Days;  // English day names ("Sunday" ... "Saturday")
    bool Sound = true;
    bool Vibrate = true;
    bool Light = true;
    engine::Color BgColor;
    std::string SmallIcon;
    std::string LargeIcon;
    std::string BundleName;
    std::string TimeInfo;
};

// The colour as 0xRRGGBB for the device: each channel clamped to 0..1 and scaled to 0..255
// (rounded to the nearest step); alpha is dropped.
std::uint32_t PackColor(const engine::Color& color);

}  // namespace VxLocalNotification
