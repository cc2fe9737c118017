/*
 * Converts date-times to and from ISO text, Unix time and a hexadecimal text kept in the
 * preference store. Unix times are taken in UTC and counted from Epoch. The preference methods
 * share ToStoredText and TryParseStoredText, so both directions use one format, and the unset
 * date-time stands for a value that cannot be read.
 */
#include "core/time/DateTimes.h"

#include "base/Exceptions.h"
#include "core/text/Integers.h"
#include "core/text/Parsing.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Quellix::Ostrel {

const base::DateTime& DateTimes::Epoch() {
    static const base::DateTime epoch(1970, 1, 1, 0, 0, 0, base::DateTimeKind::Utc);
    return epoch;
}

const base::DateTime& DateTimes::SpreadsheetEpoch() {
    static const base::DateTime epoch(1899, 12, 30, 0, 0, 0, base::DateTimeKind::Utc);
    return epoch;
}

base::DateTime DateTimes::Today() { return base::DateTime::UtcNow().Date(); }

std::string DateTimes::ToISO8601(const base::DateTime& timepoint) { return timepoint.ToString("O"); }

base::DateTime DateTimes::FromISO8601(std::string_view iso) {
    // Round-trip kind: a text ending in Z reads back as the UTC value it was
    // written from, not as local time.
    return base::DateTime::ParseExact(iso, "O", base::DateTimeStyles::RoundtripKind);
}

double DateTimes::ToUnixSeconds(const base::DateTime& timepoint) {
    // The unset date-time maps to 0 instead of a large negative count. The epoch itself also gives
    // 0, so FromUnixSeconds(0) returns the epoch, not the unset value.
    if (timepoint.Ticks() == 0) return 0.0;
    // 2024-01-01 00:00:00 UTC gives 1704067200.
    return (timepoint.ToUniversalTime() - Epoch()).TotalSeconds();
}

double DateTimes::ToUnixMillis(const base::DateTime& timepoint) {
    if (timepoint.Ticks() == 0) return 0.0;
    return (timepoint.ToUniversalTime() - Epoch()).TotalMilliseconds();
}

base::DateTime DateTimes::FromUnixSeconds(double seconds) { return Epoch().AddSeconds(seconds); }

double DateTimes::NowUnixMillis(bool local) {
    return ToUnixMillis(local ? base::DateTime::Now() : base::DateTime::UtcNow());
}

std::string DateTimes::ToStoredText(const base::DateTime& value) { return Integers::ToHexString(value.ToBinary(), ""); }

bool DateTimes::TryParseStoredText(std::string_view text, base::DateTime& value) {
    // Reset first, so that each failure below leaves the unset date-time; when FromBinary throws,
    // the assignment never happens.
    value = base::DateTime();
    int64_t binary = 0;
    if (text.empty() || !Parsing::TryParseHex(text, binary)) return false;
    try {
        value = base::DateTime::FromBinary(binary);
        return true;
    } catch (const base::ArgumentException&) {
        return false;  // ticks beyond the date-time range: unreadable
    }
}

void DateTimes::SetPlayerPref(const base::DateTime& value, std::string_view key) {
    engine::PlayerPrefs::SetString(key, ToStoredText(value));
}

bool DateTimes::TryGetPlayerPref(std::string_view key, base::DateTime& value) {
    return TryParseStoredText(engine::PlayerPrefs::GetString(key), value);
}

base::DateTime DateTimes::GetPlayerPref(std::string_view key) {
    base::DateTime value;
    // The result can be ignored, because a failed read has already left value unset.
    TryGetPlayerPref(key, value);
    return value;
}

}  // namespace Quellix::Ostrel
