#pragma once
// The seam between the analytics dispatch and the in-house analytics
// client: the two calls its network makes (ZelkorCloud::Advanced::LogEvent
// and ZelkorCloud::Dimensions().Set). Tests put in a recording client.

#include "base/Dictionary.h"
#include "framework/analytics/AnalyticsEvent.h"

#include <any>
#include <memory>
#include <string>

namespace Quellix::Analytics {

// The client's caller map: text to boxed value (an empty std::any is none).
using ZelkorCloudAttributes = base::Dictionary<std::string, std::any>;

class IZelkorCloudClient {
public:
    virtual ~IZelkorCloudClient() = default;
    // ZelkorCloud::Advanced::LogEvent(eventName, attributes).
    virtual void LogEvent(const std::string& eventName, const ZelkorCloudAttributes& attributes) = 0;
    // ZelkorCloud::Dimensions()[dimensionName] = value.
    virtual void SetDimension(const std::string& dimensionName, const std::string& value) = 0;
};

// The attributes as the client takes them: texts, 32-bit integers, floats,
// doubles and booleans as they are; an enumeration as its name; none as none.
ZelkorCloudAttributes ToZelkorCloudAttributes(const AnalyticsEventData& eventData);

// The client of this build.
std::unique_ptr<IZelkorCloudClient> MakeZelkorCloudClient();

}  // namespace Quellix::Analytics
