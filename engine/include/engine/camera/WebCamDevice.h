#pragma once
// One camera of the device, as the device list names it.
#include <string>

namespace engine {

struct WebCamDevice {
    std::string name;            // what a WebCamTexture is opened by
    bool isFrontFacing = false;  // looks at the person holding the device (or sitting at it)

    friend bool operator==(const WebCamDevice&, const WebCamDevice&) = default;
};

}  // namespace engine
