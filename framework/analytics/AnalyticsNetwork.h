#pragma once
// The base of every analytics network: a data asset that adapts one
// analytics service and answers to one type bit. LogEvent delivers an event
// when the network is enabled and CanLog lets it through; with logging off
// only "App_Launch" passes. A derived network's field table starts with
// VORNAK_BASE(Quellix::Analytics::AnalyticsNetwork).

#include "base/FieldTable.h"
#include "engine/resources/ScriptableObject.h"
#include "framework/analytics/AnalyticsEvent.h"
#include "framework/analytics/AnalyticsSdks.h"
#include "framework/analytics/QxAnalyticsNetworkType.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quellix::Analytics {

class AnalyticsNetwork : public engine::ScriptableObject {
public:
    static constexpr std::string_view AppLaunchEventName = "App_Launch";

    // Display name (also names the network in the dispatch's error lines).
    std::string Name;
    QxAnalyticsNetworkType type = QxAnalyticsNetworkType::QxSessionLog;

    virtual bool IsEnabled() const { return true; }
    // Delivers one event (the network's own clone).
    virtual void LogEventImpl(AnalyticsEvent& event, double customerValueIncrease) = 0;
    // The SDKs of the run, handed over before Init (base: not needed).
    virtual void BindSdks(const AnalyticsSdks& sdks) { static_cast<void>(sdks); }
    virtual void Init() {}
    virtual void SetCustomDimension(const std::string& dimensionName, std::int32_t dimensionID,
                                    const std::string& value);
    virtual void SetPrivacyOptedOut(bool optedOut);
    virtual void PauseDataUploading(bool isPaused);
    virtual void OnDeferredAppLinkFetched(const std::string& url);
    // "App_Launch" always; anything else while logging is enabled.
    virtual bool CanLog(const AnalyticsEvent& event) const;

    void LogEvent(AnalyticsEvent& event, double customerValueIncrease);
    bool IsLoggingEnabled() const { return IsLoggingEnabled_; }
    void SetLoggingEnabled(bool enabled) { IsLoggingEnabled_ = enabled; }

private:
    bool IsLoggingEnabled_ = true;
};
VORNAK_FIELDS(AnalyticsNetwork, Name, type)

}  // namespace Quellix::Analytics
