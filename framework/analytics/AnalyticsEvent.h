#pragma once
// One analytics event: a name, a category, its attributes in insertion
// order and the monetary increase that travels beside it. Each network gets
// its own clone (Clone), so it may rename the event and change its
// attributes without the others or the sender seeing it.

#include "base/Dictionary.h"
#include "framework/analytics/AnalyticsValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quellix::Analytics {

using AnalyticsEventData = base::Dictionary<std::string, AnalyticsValue>;

// The attributes as one JSON object, in their order.
std::string EventDataToJson(const AnalyticsEventData& eventData);

class AnalyticsEvent {
public:
    // Without a map the event gets a new empty one.
    AnalyticsEvent(std::string name, std::string category, std::optional<AnalyticsEventData> eventData = std::nullopt);

    std::string Name;
    std::string Category;
    // None only when a sender took the map away.
    std::optional<AnalyticsEventData> EventData;
    std::int32_t CustomerValueIncrease = 0;

    // Same name, category and pairs; CustomerValueIncrease 0.
    AnalyticsEvent Clone() const;
    void SetEventName(std::string newName) { Name = std::move(newName); }
    // The name, a blank and the attributes as a JSON object (nothing after the blank without a map).
    std::string ToString() const;
};

}  // namespace Quellix::Analytics
