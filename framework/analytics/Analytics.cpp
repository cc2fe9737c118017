/*
 * Sends analytics calls to the installed networks. The static Analytics functions forward to one
 * shared AnalyticsInternal, whose operations wrap a single network call in a lambda and hand it to
 * ForEach. ForEach alone does the selection by mask and the error isolation, so a new operation
 * should go through it as well.
 */
#include "framework/analytics/Analytics.h"

#include "base/Exceptions.h"
#include "engine/log/Debug.h"

namespace Quellix::Analytics {

// `what` completes the logged phrase "failed to ...". Callers may pass a temporary string, because
// the view is used only before this call returns.
void AnalyticsInternal::ForEach(const QxAnalyticsNetworkType* mask, std::string_view what,
                                const std::function<void(AnalyticsNetwork&)>& action) {
    // A copy: a network may install others while it is called.
    const std::vector<engine::Ref<AnalyticsNetwork>> networks = _Networks;
    for (const engine::Ref<AnalyticsNetwork>& network : networks) {
        // The reference is tested first because reading the type needs a live network. The test
        // runs at each turn, so a network destroyed by an earlier one's action is skipped.
        if (!network || (mask != nullptr && !Selects(*mask, network->type))) continue;
        try {
            action(*network);
        } catch (const std::exception& error) {
            engine::Debug::LogError("Analytics network " + network->Name + " failed to " + std::string(what) + ": " +
                                    base::DescribeException(error));
        }
    }
}

void AnalyticsInternal::LogEvent(const AnalyticsEvent& event, QxAnalyticsNetworkType mask) {
    // Read from the original because Clone leaves the increase at 0; it reaches the network as a
    // separate argument.
    const double value = event.CustomerValueIncrease;
    ForEach(&mask, "log " + event.Name, [&](AnalyticsNetwork& network) {
        // Cloned inside the action, so each selected network may change its event freely and
        // unselected ones cost no copy.
        AnalyticsEvent clone = event.Clone();
        network.LogEvent(clone, value);
    });
}

void AnalyticsInternal::SetCustomDimension(const std::string& dimensionName, std::int32_t dimensionID,
                                           const std::string& value) {
    ForEach(nullptr, "set the dimension " + dimensionName,
            [&](AnalyticsNetwork& network) { network.SetCustomDimension(dimensionName, dimensionID, value); });
}

void AnalyticsInternal::SetLoggingEnabled(QxAnalyticsNetworkType mask, bool enabled) {
    // The setting is not stored here: networks installed later do not receive it, so SetNetworks
    // has to come first. The same holds for the opt-out and the upload pause.
    ForEach(&mask, "set logging", [&](AnalyticsNetwork& network) { network.SetLoggingEnabled(enabled); });
}

void AnalyticsInternal::SetPrivacyOptedOut(bool optedOut, QxAnalyticsNetworkType mask) {
    ForEach(&mask, "opt out", [&](AnalyticsNetwork& network) { network.SetPrivacyOptedOut(optedOut); });
}

void AnalyticsInternal::PauseDataUploading(bool isPaused, QxAnalyticsNetworkType mask) {
    ForEach(&mask, "pause uploading", [&](AnalyticsNetwork& network) { network.PauseDataUploading(isPaused); });
}

AnalyticsInternal& Analytics::Internal() {
    // Created on first use and shared by all the static functions.
    static AnalyticsInternal internal;
    return internal;
}

void Analytics::SetNetworks(std::vector<engine::Ref<AnalyticsNetwork>> networks) {
    Internal().SetNetworks(std::move(networks));
}
void Analytics::LogEvent(const AnalyticsEvent& event, QxAnalyticsNetworkType mask) { Internal().LogEvent(event, mask); }
void Analytics::SetCustomDimension(const std::string& dimensionName, std::int32_t dimensionID,
                                   const std::string& value) {
    Internal().SetCustomDimension(dimensionName, dimensionID, value);
}
void Analytics::SetLoggingEnabled(QxAnalyticsNetworkType mask, bool enabled) {
    Internal().SetLoggingEnabled(mask, enabled);
}
void Analytics::SetPrivacyOptedOut(bool optedOut, QxAnalyticsNetworkType mask) {
    Internal().SetPrivacyOptedOut(optedOut, mask);
}
void Analytics::PauseDataUploading(bool isPaused, QxAnalyticsNetworkType mask) {
    Internal().PauseDataUploading(isPaused, mask);
}

}  // namespace Quellix::Analytics
