/*
 * Converts an analytics event to plain fields for storage and back, with its attributes as JSON
 * text. OnBeforeSerialize fills the fields from Event, and OnAfterDeserialize rebuilds Event from
 * them. The kinds of value are not all kept: an enumeration returns as its name in a string, and a
 * float as a double or, when written as a whole number, an integer.
 */
#include "framework/analytics/QuellixAnalyticsEventInfo.h"

#include "base/DateTime.h"
#include "base/Exceptions.h"
#include "engine/json/JsonParser.h"

#include <limits>

namespace Quellix::Analytics {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Attribute values are flat; a little room for a value that is a list or a map.
constexpr int kMaxDepth = 8;

AnalyticsValue ValueOf(const engine::json::Node& node) {
    if (node.is_null()) return {};
    if (node.is_string()) return AnalyticsValue(node.get<std::string>());
    if (node.is_boolean()) return AnalyticsValue(node.get<bool>());
    if (node.is_number_integer()) {
        // The comparison is made in double, which holds the whole 32-bit range exactly. 2147483647
        // stays an integer, while 2147483648 becomes a double.
        const auto number = node.is_number_unsigned() ? static_cast<double>(node.get<std::uint64_t>())
                                                      : static_cast<double>(node.get<std::int64_t>());
        if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()) {
            return AnalyticsValue(static_cast<std::int32_t>(number));
        }
        return AnalyticsValue(number);
    }
    if (node.is_number()) return AnalyticsValue(node.get<double>());
    // A list or map is kept as its JSON text, so [1,2] becomes the string "[1,2]".
    return AnalyticsValue(node.dump());
}

}  // namespace

AnalyticsEventData ParseEventData(std::string_view json) {
    const engine::json::Node node = engine::json::ParseNode(json, kMaxDepth);
    // Valid JSON such as [] or 5 is refused too, since attributes need keys.
    if (!node.is_object()) throw base::JsonException("The event data is not a JSON object.");
    AnalyticsEventData data;
    for (const auto& [key, value] : node.items()) data.Set(key, ValueOf(value));
    return data;
}

QuellixAnalyticsEventInfo::QuellixAnalyticsEventInfo(AnalyticsEvent event) : Event(std::move(event)), _Key(NowKey()) {}

// The division drops the fraction: 25,000,000 ticks give 2. Events created within the same second
// therefore get the same number.
std::int64_t QuellixAnalyticsEventInfo::NowKey() { return base::DateTime::UtcNow().Ticks() / kTicksPerSecond; }

void QuellixAnalyticsEventInfo::OnBeforeSerialize() {
    // Without an event the fields keep what they hold.
    if (!Event) return;
    Name = Event->Name;
    Category = Event->Category;
    // Missing attributes are written as an empty object, which ParseEventData accepts, so such an
    // event comes back with an empty map instead of none.
    EventData = Event->EventData ? EventDataToJson(*Event->EventData) : std::string("{}");
}

// The JSON is parsed before emplace runs, so if parsing throws, the previous Event stays.
void QuellixAnalyticsEventInfo::OnAfterDeserialize() { Event.emplace(Name, Category, ParseEventData(EventData)); }

}  // namespace Quellix::Analytics
