// Numbers from outside (JSON texts, preferences, version parts): bad text is
// a FormatException or OverflowException, and every double that reads back
// is written in "R" form that reads back to the same bits.
#include "base/NumberParse.h"
#include "base/Exceptions.h"
#include "base/NumberFormat.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

template <typename T>
void TryAllStyles(std::string_view text) {
    using base::NumberStyles;
    for (const NumberStyles styles : {base::DefaultNumberStyles<T>, NumberStyles::Any, NumberStyles::Number}) {
        try {
            base::ParseNumber<T>(text, styles);
        } catch (const base::FormatException&) {
        } catch (const base::OverflowException&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TryAllStyles<std::int8_t>(text);
    TryAllStyles<std::uint16_t>(text);
    TryAllStyles<std::int32_t>(text);
    TryAllStyles<std::uint64_t>(text);
    TryAllStyles<std::int64_t>(text);
    TryAllStyles<float>(text);
    std::int64_t hex = 0;
    base::TryParseNumber(text, hex, base::NumberStyles::HexNumber);
    double value = 0;
    if (!base::TryParseNumber(text, value, base::NumberStyles::Any)) return 0;
    double back = 0;
    if (!base::TryParseNumber(base::ToString(value, "R"), back)) std::abort();
    if (std::memcmp(&value, &back, sizeof value) != 0 && value == value) std::abort();
    return 0;
}
