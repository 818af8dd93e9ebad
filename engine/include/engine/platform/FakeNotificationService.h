#pragma once
// Test fake of the local notifications: records every call, in order, and lets a test tap.
// Main thread only.
#include "engine/platform/NotificationService.h"

#include <string>
#include <vector>

namespace engine {

class FakeNotificationService final : public NotificationService {
public:
    bool Schedule(const NotificationRequest& request) override;
    void Cancel(int id) override;
    void ClearShown() override;
    void SetTapHandler(TapHandler handler) override;

    // Hands `action` to the tap handler as a tapped notification would; false when none is set.
    bool Tap(const NotificationAction& action);

    // Every call in order: "Schedule(5)", "Cancel(5)", "ClearShown()".
    std::vector<std::string> calls;
    std::vector<NotificationRequest> scheduled;  // every request handed to Schedule
    std::vector<int> cancelled;
    int clearShownCount = 0;
    bool scheduleResult = true;  // what Schedule answers

private:
    TapHandler tapHandler_;
};

}  // namespace engine
