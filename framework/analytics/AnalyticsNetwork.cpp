/*
 * Holds the empty defaults of the optional hooks and the gate an event passes before a derived
 * network's LogEventImpl sees it.
 */
#include "framework/analytics/AnalyticsNetwork.h"

namespace Quellix::Analytics {

void AnalyticsNetwork::SetCustomDimension(const std::string&, std::int32_t, const std::string&) {}
void AnalyticsNetwork::SetPrivacyOptedOut(bool) {}
void AnalyticsNetwork::PauseDataUploading(bool) {}
void AnalyticsNetwork::OnDeferredAppLinkFetched(const std::string&) {}

bool AnalyticsNetwork::CanLog(const AnalyticsEvent& event) const {
    return event.Name == AppLaunchEventName || IsLoggingEnabled_;
}

// IsEnabled is asked again for each event, not just at installation. An event that fails either
// test is dropped, not kept for later.
void AnalyticsNetwork::LogEvent(AnalyticsEvent& event, double customerValueIncrease) {
    if (IsEnabled() && CanLog(event)) LogEventImpl(event, customerValueIncrease);
}

}  // namespace Quellix::Analytics
