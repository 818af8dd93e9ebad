/*
 * Records notification calls in order for inspection and plays a tap back to the stored handler.
 */
#include "engine/platform/FakeNotificationService.h"

#include <fmt/format.h>

namespace engine {

bool FakeNotificationService::Schedule(const NotificationRequest& request) {
    calls.push_back(fmt::format("Schedule({0})", request.id));
    scheduled.push_back(request);
    // The request is recorded even when the preset result is false.
    return scheduleResult;
}

void FakeNotificationService::Cancel(int id) {
    calls.push_back(fmt::format("Cancel({0})", id));
    cancelled.push_back(id);
}

void FakeNotificationService::ClearShown() {
    calls.emplace_back("ClearShown()");
    ++clearShownCount;
}

void FakeNotificationService::SetTapHandler(TapHandler handler) { tapHandler_ = std::move(handler); }

bool FakeNotificationService::Tap(const NotificationAction& action) {
    if (!tapHandler_) return false;
    // Runs a copy, so the handler may call SetTapHandler without destroying the function being
    // executed.
    const TapHandler handler = tapHandler_;
    handler(action);
    return true;
}

}  // namespace engine
