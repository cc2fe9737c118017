/*
 * Builds, copies and prints analytics events. Construction and cloning both make sure the new
 * event holds a map, even when none was given.
 */
#include "framework/analytics/AnalyticsEvent.h"

namespace Quellix::Analytics {

std::string EventDataToJson(const AnalyticsEventData& eventData) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : eventData) {
        if (!first) out += ',';
        first = false;
        // The key goes through the same JSON writer as the values, so both are written by one set
        // of rules.
        AnalyticsValue(key).AppendJson(out);
        out += ':';
        value.AppendJson(out);
    }
    out += '}';
    return out;
}

AnalyticsEvent::AnalyticsEvent(std::string name, std::string category, std::optional<AnalyticsEventData> eventData)
    : Name(std::move(name)),
      Category(std::move(category)),
      EventData(eventData ? std::move(eventData) : AnalyticsEventData()) {}

AnalyticsEvent AnalyticsEvent::Clone() const {
    // A source whose map was taken away yields a clone with an empty map, so networks can add
    // attributes without checking.
    return AnalyticsEvent(Name, Category, EventData ? EventData : AnalyticsEventData());
}

std::string AnalyticsEvent::ToString() const {
    return Name + " " + (EventData ? EventDataToJson(*EventData) : std::string());
}

}  // namespace Quellix::Analytics
