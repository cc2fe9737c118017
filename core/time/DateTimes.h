#pragma once
// The core library's date-time helpers: the Unix epoch, ISO 8601 round-trip
// text, Unix seconds and milliseconds, today's UTC date, and a date-time kept
// in the engine's preference store.

#include <string>
#include <string_view>

#include "base/DateTime.h"

namespace Quellix::Ostrel {

class DateTimes {
public:
    // 1970-01-01 00:00:00 UTC.
    static const base::DateTime& Epoch();
    // 1899-12-30 00:00:00 UTC.
    static const base::DateTime& SpreadsheetEpoch();

    // The current UTC date at midnight (UTC kind).
    static base::DateTime Today();

    // The round-trip text "O": 2024-05-01T12:30:00.0000000Z for a UTC value,
    // the offset for a local one, nothing for an unspecified one.
    static std::string ToISO8601(const base::DateTime& timepoint);
    // Reads exactly that form back, keeping its kind; other text raises
    // base::FormatException.
    static base::DateTime FromISO8601(std::string_view iso);

    // Since the epoch, with fractions; 0 for the unset date-time. Local and
    // unspecified values count as local time.
    static double ToUnixSeconds(const base::DateTime& timepoint);
    static double ToUnixMillis(const base::DateTime& timepoint);
    // The epoch plus the seconds rounded to whole milliseconds (half away
    // from zero); UTC. Not a number, or out of range: the runtime's errors.
    static base::DateTime FromUnixSeconds(double seconds);
    // The same instant whether read as local or UTC time.
    static double NowUnixMillis(bool local);

    // The stored text of a date-time: its 64-bit binary form (kind in bits
    // 62-63, a local value as its UTC instant) as exactly 16 upper-case
    // hexadecimal digits. 2024-01-01 00:00:00 UTC is "48DC0A5C9900C000".
    static std::string ToStoredText(const base::DateTime& value);
    // A non-empty text of hexadecimal digits (white space around allowed)
    // gives its date-time and true; anything else the unset date-time and false.
    static bool TryParseStoredText(std::string_view text, base::DateTime& value);

    // The preference store (main thread). Set keeps the stored text under the
    // key and does not save the store; the reads give the unset date-time
    // (and false) for a missing, non-text or unreadable value.
    static void SetPlayerPref(const base::DateTime& value, std::string_view key);
    static bool TryGetPlayerPref(std::string_view key, base::DateTime& value);
    static base::DateTime GetPlayerPref(std::string_view key);
};

}  // namespace Quellix::Ostrel
