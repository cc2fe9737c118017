// Date-time texts from outside (back-end JSON, preferences): bad text is a
// FormatException, and a UTC or unspecified value that reads back is written
// in "O" form that reads back to the same ticks and kind.
#include "base/DateTime.h"
#include "base/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void CheckRoundTrip(const base::DateTime& value) {
    if (value.Kind() == base::DateTimeKind::Local) return;  // local readings in a gap do not exist
    const base::DateTime back =
        base::DateTime::ParseExact(value.ToString("O"), "O", base::DateTimeStyles::RoundtripKind);
    if (back.Ticks() != value.Ticks() || back.Kind() != value.Kind()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    base::DateTime value;
    for (const auto styles :
         {base::DateTimeStyles::RoundtripKind, base::DateTimeStyles::AdjustToUniversal, base::DateTimeStyles::None}) {
        if (base::DateTime::TryParse(text, value, styles)) CheckRoundTrip(value);
        if (base::DateTime::TryParseExact(text, "O", value, styles)) CheckRoundTrip(value);
    }
    // The text as a format: any failure is a FormatException.
    if (size < 64) {
        try {
            base::DateTime(2024, 10, 27, 2, 30, 0).ToString(text);
        } catch (const base::FormatException&) {
        }
        base::DateTime::TryParseExact("2024-10-27 02:30:00", text, value);
    }
    return 0;
}
