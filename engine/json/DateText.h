#pragma once
// Dates as the JSON package writes and reads them: ISO 8601 text
// "yyyy-MM-ddTHH:mm:ss" with the fraction's trailing zeros dropped (no
// fraction when it is zero), then "Z" for UTC, the offset for local time and
// nothing for unspecified values; after conversion by the settings' time
// zone handling.

#include "base/DateTime.h"
#include "engine/json/JsonSerializerSettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

// The value as the time zone handling has it: Utc converts local values
// (and marks unspecified ones as UTC), Local the reverse, Unspecified drops
// the kind, RoundtripKind keeps the value.
base::DateTime EnsureDateTime(base::DateTime value, DateTimeZoneHandling handling);

void AppendIsoDate(std::string& out, base::DateTime value);

// The package's strict ISO 8601 form: "yyyy-MM-dd", or that, "T",
// "HH:mm:ss", an optional fraction of 1 to 7 digits and an optional "Z" or
// offset ("+HH", "+HHmm", "+HH:mm"). "Z" gives a UTC value, an offset the
// local time of that instant, neither an unspecified value. None for any
// other text. Strings in this form are the ones the core library's node
// adapter reads as dates.
std::optional<base::DateTime> ParseIsoDate(std::string_view text);

// A date text for a date member: the ISO form, else the runtime's own
// invariant date parsing; none when neither reads it.
std::optional<base::DateTime> ParseDateText(std::string_view text);

}  // namespace engine::json
