/*
 * Forwards events and custom dimensions to the client, which exists from construction on, so calls
 * do not depend on Init. The client is used without a null test, so SetClient must be given a real
 * one.
 */
#include "framework/analytics/ZelkorCloudAnalyticsNetwork.h"

#include "framework/ambit/Log.h"

namespace Quellix::Analytics {

void ZelkorCloudAnalyticsNetwork::Init() {
    Log::Verbose("ZelkorCloud", "Init");
    AnalyticsNetwork::Init();
}

void ZelkorCloudAnalyticsNetwork::LogEventImpl(AnalyticsEvent& event, double) {
    // An event without attributes still sends an empty map.
    client_->LogEvent(event.Name,
                      event.EventData ? ToZelkorCloudAttributes(*event.EventData) : ZelkorCloudAttributes());
}

void ZelkorCloudAnalyticsNetwork::SetCustomDimension(const std::string& dimensionName, std::int32_t,
                                                     const std::string& value) {
    client_->SetDimension(dimensionName, value);
}

}  // namespace Quellix::Analytics
