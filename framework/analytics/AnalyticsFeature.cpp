/*
 * Turns the configured networks into the list that the Analytics dispatch delivers to. Init
 * prepares each usable network and hands the finished list over. The other methods keep no state
 * here and pass their arguments, with the network mask where there is one, on to Analytics.
 */
#include "framework/analytics/AnalyticsFeature.h"

#include "framework/analytics/Analytics.h"

namespace Quellix::Analytics {

IFeature& AnalyticsFeature::Init(IContext&) {
    std::vector<engine::Ref<AnalyticsNetwork>> installed;
    installed.reserve(Networks.size());
    for (const engine::Ref<AnalyticsNetwork>& network : Networks) {
        // The empty reference is tested first because IsEnabled needs an object. A list of A, an
        // empty slot, a disabled B and C installs A, then C.
        if (!network || !network->IsEnabled()) continue;
        // The SDKs must be bound before Init: FirebaseAnalyticsNetwork::Init picks its access
        // objects by the pointer it was given.
        network->BindSdks(sdks_);
        network->Init();
        installed.push_back(network);
    }
    Analytics::SetNetworks(std::move(installed));
    return *this;
}

void AnalyticsFeature::LogEvent(const AnalyticsEvent& event, QxAnalyticsNetworkType mask) {
    Analytics::LogEvent(event, mask);
}

void AnalyticsFeature::LogEvent(std::string name, std::string category, std::optional<AnalyticsEventData> eventData,
                                QxAnalyticsNetworkType mask) {
    Analytics::LogEvent(AnalyticsEvent(std::move(name), std::move(category), std::move(eventData)), mask);
}

void AnalyticsFeature::SetCustomDimension(const std::string& dimensionName, std::int32_t dimensionID,
                                          const std::string& value) {
    Analytics::SetCustomDimension(dimensionName, dimensionID, value);
}

void AnalyticsFeature::SetLoggingEnabled(QxAnalyticsNetworkType mask, bool enabled) {
    Analytics::SetLoggingEnabled(mask, enabled);
}

void AnalyticsFeature::SetPrivacyOptedOut(bool optedOut, QxAnalyticsNetworkType mask) {
    Analytics::SetPrivacyOptedOut(optedOut, mask);
}

void AnalyticsFeature::PauseDataUploading(bool isPaused, QxAnalyticsNetworkType mask) {
    Analytics::PauseDataUploading(isPaused, mask);
}

}  // namespace Quellix::Analytics
