#pragma once
// Short messages that the host draws over the application: toasts and the busy spinner. A host
// with a window installs one (Platform().overlay); without one the messages only reach the
// log. Main thread only.
#include <string>

namespace engine {

class StatusOverlay {
public:
    virtual ~StatusOverlay() = default;
    // Shows `text` for a moment (a short toast); it goes by itself.
    virtual void ShowToast(const std::string& text) = 0;
    // Shows the busy spinner with `message`, or dismisses it.
    virtual void SetSpinner(bool shown, const std::string& message) = 0;
};

}  // namespace engine
