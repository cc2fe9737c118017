/*
 * Implements the analytics client interface on the ZTR calls and converts event attributes into
 * the boxed map those calls take.
 */
#include "framework/analytics/ZelkorCloudClient.h"

#include "framework/ztr/ZelkorCloud.h"

namespace Quellix::Analytics {
namespace {

// The in-house client: it only reads the caller's attributes.
class InHouseZelkorCloudClient : public IZelkorCloudClient {
public:
    void LogEvent(const std::string& eventName, const ZelkorCloudAttributes& attributes) override {
        ZTR::ZelkorCloud::Advanced::LogEvent(eventName, attributes);
    }
    void SetDimension(const std::string& dimensionName, const std::string& value) override {
        // Set is handed a fresh copy, so the caller's string stays untouched.
        ZTR::ZelkorCloud::Dimensions().Set(dimensionName, std::string(value));
    }
};

}  // namespace

// Visits each value and boxes it under its own type, so a float stays a float and is not widened
// to double; a reader must any_cast to that exact type. An event value type added later needs its
// own overload here.
ZelkorCloudAttributes ToZelkorCloudAttributes(const AnalyticsEventData& eventData) {
    struct Boxed {
        // The key stays in the map with an empty std::any, so an attribute without a value is
        // still passed on.
        std::any operator()(std::monostate) const { return {}; }
        std::any operator()(const std::string& text) const { return text; }
        std::any operator()(std::int32_t number) const { return number; }
        std::any operator()(float number) const { return number; }
        std::any operator()(double number) const { return number; }
        std::any operator()(bool flag) const { return flag; }
        std::any operator()(const AnalyticsEnumValue& value) const { return value.Name; }
    };
    ZelkorCloudAttributes attributes(eventData.Count());
    for (const auto& [key, value] : eventData) attributes.Set(key, std::visit(Boxed{}, value.value()));
    return attributes;
}

std::unique_ptr<IZelkorCloudClient> MakeZelkorCloudClient() { return std::make_unique<InHouseZelkorCloudClient>(); }

}  // namespace Quellix::Analytics
