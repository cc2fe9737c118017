/*
 * Chooses a single conversion path at compile time from the source and target types. The branch
 * order matters: identical types return at once, text is handled next as target and then as
 * source, and booleans follow, so the last two branches see only numbers and characters. Failures
 * surface as exceptions, never as a substitute value.
 */
#pragma once
// Conversion between the convertible kinds (numbers, booleans, characters,
// texts) in the invariant culture, as the runtime's Convert.ChangeType does:
// numbers range-checked (OverflowException), doubles to integers rounded half
// to even, texts parsed (FormatException for text that is not a number).

#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/Exceptions.h"
#include "base/NumberParse.h"
#include "core/text/Strings.h"

namespace Quellix::Ostrel {

template <class T>
concept ConvertibleKind = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;

template <ConvertibleKind T, ConvertibleKind From>
T ChangeType(const From& value) {
    if constexpr (std::is_same_v<T, From>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        // A double selects the round-trip overload of ToInvariant; other kinds go through its
        // general template.
        return Strings::ToInvariant(value);
    } else if constexpr (std::is_same_v<From, std::string>) {
        if constexpr (std::is_same_v<T, bool>) {
            std::string_view text = value;
            while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
            // Only the text is lowered, so the word passed in must already be lower-case.
            auto equalsIgnoreCase = [&](std::string_view word) {
                if (text.size() != word.size()) return false;
                for (size_t i = 0; i < word.size(); ++i) {
                    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
                }
                return true;
            };
            if (equalsIgnoreCase("true")) return true;
            if (equalsIgnoreCase("false")) return false;
            throw base::FormatException("String '" + value + "' was not recognized as a valid Boolean.");
        } else if constexpr (std::is_same_v<T, char>) {
            if (value.size() != 1) throw base::FormatException("String must be exactly one character long.");
            return value[0];
        } else {
            return base::ParseNumber<T>(value);
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        // Any nonzero value is true, including 0.5 and NaN, because nothing is rounded first.
        return value != From{};
    } else if constexpr (std::is_same_v<From, bool>) {
        return static_cast<T>(value ? 1 : 0);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(value);
    } else {
        // To an integer: doubles round half to even; everything range-checked.
        long double v = static_cast<long double>(value);
        // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. Rounding precedes the
        // range check, so for uint8_t 255.4 passes as 255 while 255.5 becomes 256 and throws.
        if constexpr (std::is_floating_point_v<From>) v = std::nearbyint(v);
        // Written as a negated "in range" test so that NaN, which fails both comparisons, throws
        // as well.
        if (!(v >= static_cast<long double>(std::numeric_limits<T>::min()) &&
              v <= static_cast<long double>(std::numeric_limits<T>::max()))) {
            throw base::OverflowException();
        }
        return static_cast<T>(v);
    }
}

}  // namespace Quellix::Ostrel
