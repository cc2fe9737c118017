#pragma once
// The symbols numbers are written and read with. Texts default to the
// invariant culture's; a caller with other needs (a space as group
// separator, say) copies Invariant() and changes a field. The views must
// outlive every use of the description: keep them string literals.

#include <string_view>

namespace base {

struct NumberFormatInfo {
    std::string_view decimalSeparator = ".";
    std::string_view groupSeparator = ",";
    int groupSize = 3;  // digits per group; 0 writes no separators
    std::string_view negativeSign = "-";
    std::string_view positiveSign = "+";
    std::string_view percentSymbol = "%";
    std::string_view perMilleSymbol = "\xE2\x80\xB0";  // U+2030
    std::string_view currencySymbol = "\xC2\xA4";      // U+00A4
    std::string_view nanSymbol = "NaN";
    std::string_view positiveInfinitySymbol = "Infinity";
    std::string_view negativeInfinitySymbol = "-Infinity";

    static const NumberFormatInfo& Invariant() noexcept {
        static constexpr NumberFormatInfo invariant{};
        return invariant;
    }
};

}  // namespace base
