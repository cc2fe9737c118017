#pragma once
// Text helpers and character sets of the core library. Texts are UTF-8; an
// absent text is std::nullopt where absent and empty differ.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/NumberFormatInfo.h"
#include "core/text/TextEncoding.h"

namespace Quellix::Ostrel {

class Strings {
public:
    // Each sorted by ascending code, as ContainsOnly expects.
    static constexpr std::string_view WHITESPACES = "\t\n\r ";
    static constexpr std::string_view LOWERCASE = "abcdefghijklmnopqrstuvwxyz";
    static constexpr std::string_view UPPERCASE = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view DIGITS = "0123456789";
    static constexpr std::string_view ALPHA = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    static constexpr std::string_view ALPHANUM = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    static constexpr std::string_view HEXADECIMAL = "0123456789ABCDEFabcdef";

    // The invariant culture's rules; every data text of the library uses them.
    static const base::NumberFormatInfo& InvariantFormatter() { return base::NumberFormatInfo::Invariant(); }

    static bool IsEmpty(std::string_view str) { return str.empty(); }
    static bool IsEmpty(const std::optional<std::string>& str) { return !str || str->empty(); }
    // Absent for the empty text; anything else unchanged.
    static std::optional<std::string> NullCoerce(std::optional<std::string> str) {
        if (str && str->empty()) return std::nullopt;
        return str;
    }

    // The value's text in the invariant culture. An absent pointer is the
    // runtime's null-reference error.
    template <class T>
    static std::string ToInvariant(const T& value) {
        if constexpr (std::is_pointer_v<T>) {
            if (value == nullptr) throw base::NullReferenceException();
            return ToInvariant(*value);
        } else {
            return base::Format("{0}", value);
        }
    }
    // The round-trip form "R": reads back to the same double.
    static std::string ToInvariant(double d) { return base::Format("{0:R}", d); }

    static std::vector<uint8_t> ToBytes(std::string_view str, const TextEncoding& encoding) {
        return encoding.GetBytes(str);
    }

    // A new random GUID: 32 lower-case hexadecimal digits.
    static std::string MakeGUID();
    // The upper-case ISO 639-1 code of a system-language number; empty outside 0..41.
    static std::string MakeISO6391(int32_t lang);

    // Whether every character of str is in the set (ascending order). An
    // absent set holds exactly for the empty text.
    static bool ContainsOnly(std::string_view str, std::optional<std::string_view> presortedChars);

    // Removes one level of rich-text markup ("<b>x</b>" gives "x").
    static std::string RemoveHypertextTags(std::string_view text);
};

}  // namespace Quellix::Ostrel
