#pragma once
// A spooled entry of the in-house event log: the event's name, category and
// attributes (as a JSON object text), keyed by its creation time in whole
// UTC seconds. Read back, it rebuilds the event; attributes that are no
// JSON object refuse the entry.

#include "base/FieldTable.h"
#include "framework/analytics/AnalyticsEvent.h"
#include "framework/logs/ICachedLogEntry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quellix::Analytics {

class QuellixAnalyticsEventInfo : public ICachedLogEntry<std::int64_t> {
    VORNAK_FRIEND_FIELD_TABLE(QuellixAnalyticsEventInfo, VORNAK_PRIVATE_FIELD(_Key), VORNAK_FIELD(Name),
                              VORNAK_FIELD(Category), VORNAK_FIELD(EventData))

public:
    QuellixAnalyticsEventInfo() = default;
    // Keyed now.
    explicit QuellixAnalyticsEventInfo(AnalyticsEvent event);

    std::string Name;
    std::string Category;
    std::string EventData;
    // Not written: rebuilt from the three texts when read.
    std::optional<AnalyticsEvent> Event;

    std::int64_t Key() const override { return _Key; }
    void OnBeforeSerialize();
    void OnAfterDeserialize();

    // Whole seconds since 0001-01-01 UTC.
    static std::int64_t NowKey();

private:
    std::int64_t _Key = 0;
};

// The attributes a JSON object text describes; throws base::JsonException on other text.
AnalyticsEventData ParseEventData(std::string_view json);

}  // namespace Quellix::Analytics
