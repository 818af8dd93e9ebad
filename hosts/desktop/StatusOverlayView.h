#pragma once
// The host's toasts and busy spinner, drawn over everything (the scene, the UI) in the window
// and headless. A toast is a round dark pill with white text near the bottom of the safe area,
// sized to its text; it stays its own time and then fades out over kFadeSeconds (a new toast
// takes the place of the one shown). The spinner is a white rounded panel in the middle of the
// screen with a ring of coloured dots that turns while it is shown, and its message under it.
// Each call is also logged ("Toast: ...", "Spinner: ...", "Spinner dismissed"). Times are the
// engine's unscaled seconds. Main thread only.
#include "engine/core/Math.h"
#include "engine/platform/StatusOverlay.h"
#include "engine/render/DrawList.h"

#include <optional>
#include <string>

class StatusOverlayView final : public engine::StatusOverlay {
public:
    static constexpr double kFadeSeconds = 0.5;
    static constexpr double kTurnSeconds = 1.0;  // one turn of the spinner's ring

    void ShowToast(const std::string& text, double seconds) override;
    void SetSpinner(bool shown, const std::string& message) override;

    // Appends what is shown at `now` over a layout of `layout` units whose safe area (UI world
    // space, y up) is `safeArea`.
    void AppendTo(engine::DrawList& list, double now, engine::Vector2 layout, engine::Rect safeArea);

private:
    struct Toast {
        std::string text;
        double seconds = 0;             // before the fade
        std::optional<double> shownAt;  // set when first drawn, so a toast shown before the
                                        // first frame still gets its whole time
    };
    std::optional<Toast> toast_;
    std::optional<std::string> spinner_;
    std::optional<double> spinnerSince_;
};
