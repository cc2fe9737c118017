#pragma once
// The installed analytics networks for the whole run and the fan-out to
// them: an event reaches, in installation order, every installed network
// whose bit is in its mask, each with a clone of its own; custom dimensions
// reach every installed network. A network that throws is logged by name
// and the networks after it still get the event. Before SetNetworks nothing
// is installed and everything sent is dropped. Main thread only.

#include "engine/object/Ref.h"
#include "framework/analytics/AnalyticsEvent.h"
#include "framework/analytics/AnalyticsNetwork.h"
#include "framework/analytics/QxAnalyticsNetworkType.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quellix::Analytics {

class AnalyticsInternal {
public:
    void SetNetworks(std::vector<engine::Ref<AnalyticsNetwork>> networks) { _Networks = std::move(networks); }
    const std::vector<engine::Ref<AnalyticsNetwork>>& Networks() const { return _Networks; }

    void LogEvent(const AnalyticsEvent& event, QxAnalyticsNetworkType mask);
    void SetCustomDimension(const std::string& dimensionName, std::int32_t dimensionID, const std::string& value);
    void SetLoggingEnabled(QxAnalyticsNetworkType mask, bool enabled);
    void SetPrivacyOptedOut(bool optedOut, QxAnalyticsNetworkType mask);
    void PauseDataUploading(bool isPaused, QxAnalyticsNetworkType mask);

private:
    // Calls `action` on each installed network the mask selects (all without a mask), each on its own.
    void ForEach(const QxAnalyticsNetworkType* mask, std::string_view what,
                 const std::function<void(AnalyticsNetwork&)>& action);

    std::vector<engine::Ref<AnalyticsNetwork>> _Networks;
};

class Analytics {
public:
    static void SetNetworks(std::vector<engine::Ref<AnalyticsNetwork>> networks);
    static void LogEvent(const AnalyticsEvent& event, QxAnalyticsNetworkType mask);
    static void SetCustomDimension(const std::string& dimensionName, std::int32_t dimensionID,
                                   const std::string& value);
    static void SetLoggingEnabled(QxAnalyticsNetworkType mask, bool enabled);
    static void SetPrivacyOptedOut(bool optedOut, QxAnalyticsNetworkType mask);
    static void PauseDataUploading(bool isPaused, QxAnalyticsNetworkType mask);
    static AnalyticsInternal& Internal();
};

}  // namespace Quellix::Analytics
