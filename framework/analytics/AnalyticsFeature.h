#pragma once
// The analytics feature: at Init it initialises and installs its enabled
// networks, in configuration order (a disabled one is neither initialised
// nor installed), replacing whatever was installed. The game's analytics
// hub sends every event through it.

#include "base/FieldTable.h"
#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "engine/resources/ScriptableObject.h"
#include "framework/analytics/AnalyticsEvent.h"
#include "framework/analytics/AnalyticsNetwork.h"
#include "framework/app/Feature.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quellix::Analytics {

// A configuration asset the feature may reference; it has nothing of its own.
class SessionEventDataHandler : public engine::ScriptableObject {};
VORNAK_FIELDS(SessionEventDataHandler)

class AnalyticsFeature : public Feature {
public:
    // Configuration only: the dispatch reads neither.
    engine::Ref<engine::ScriptableObject> ApplicationInfo;
    engine::Ref<Quellix::Analytics::SessionEventDataHandler> SessionEventDataHandler;
    std::vector<engine::Ref<AnalyticsNetwork>> Networks;

    IFeature& Init(IContext& context) override;
    // The outside SDKs for the networks (the application's start sets them before the features start).
    void SetSdks(AnalyticsSdks sdks) { sdks_ = sdks; }

    void LogEvent(const AnalyticsEvent& event, QxAnalyticsNetworkType mask);
    void LogEvent(std::string name, std::string category, std::optional<AnalyticsEventData> eventData,
                  QxAnalyticsNetworkType mask);
    void SetCustomDimension(const std::string& dimensionName, std::int32_t dimensionID, const std::string& value);
    void SetLoggingEnabled(QxAnalyticsNetworkType mask, bool enabled);
    void SetPrivacyOptedOut(bool optedOut, QxAnalyticsNetworkType mask);
    void PauseDataUploading(bool isPaused, QxAnalyticsNetworkType mask);

private:
    AnalyticsSdks sdks_;
};
VORNAK_FIELDS_DERIVED(AnalyticsFeature, Feature, ApplicationInfo, SessionEventDataHandler, Networks)

}  // namespace Quellix::Analytics
