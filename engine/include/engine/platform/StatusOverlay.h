#pragma once
// Short messages that the host draws over the application: toasts and the busy spinner. A host
// with a window installs one (Platform().overlay); without one the messages only reach the
// log. Main thread only.
#include <string>

namespace engine {

class StatusOverlay {
public:
    virtual ~StatusOverlay() = default;
    // How long a short and a long toast stay before they fade out.
    static constexpr double kShortToastSeconds = 2.0;
    static constexpr double kLongToastSeconds = 3.5;

    // Shows `text` for `seconds`; it goes by itself.
    virtual void ShowToast(const std::string& text, double seconds) = 0;
    // Shows the busy spinner with `message`, or dismisses it.
    virtual void SetSpinner(bool shown, const std::string& message) = 0;
};

}  // namespace engine
