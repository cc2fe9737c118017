#pragma once
// One attribute value of an analytics event: none, a text, a 32-bit
// integer, a single or double float, a boolean or an enumeration value
// (its number and its name). Networks that need text read ToText (the
// runtime's invariant text form); the attribute map's JSON writes each kind
// as its JSON value, an enumeration as its name.

#include "base/FieldTable.h"
#include "base/Format.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Quellix::Analytics {

struct AnalyticsEnumValue {
    std::int64_t Value = 0;
    std::string Name;
    bool operator==(const AnalyticsEnumValue&) const = default;
};

class AnalyticsValue {
public:
    using Variant = std::variant<std::monostate, std::string, std::int32_t, float, double, bool, AnalyticsEnumValue>;

    AnalyticsValue() = default;
    AnalyticsValue(std::string text) : value_(std::move(text)) {}         // NOLINT: values box implicitly
    AnalyticsValue(std::string_view text) : value_(std::string(text)) {}  // NOLINT
    AnalyticsValue(const char* text) : value_(std::string(text == nullptr ? "" : text)) {}  // NOLINT
    AnalyticsValue(std::int32_t number) : value_(number) {}                                 // NOLINT
    AnalyticsValue(float number) : value_(number) {}                                        // NOLINT
    AnalyticsValue(double number) : value_(number) {}                                       // NOLINT
    AnalyticsValue(bool flag) : value_(flag) {}                                             // NOLINT
    AnalyticsValue(AnalyticsEnumValue value) : value_(std::move(value)) {}                  // NOLINT
    template <class E>
    requires std::is_enum_v<E> AnalyticsValue(E value)  // NOLINT
        : value_(AnalyticsEnumValue{static_cast<std::int64_t>(value), base::Format("{0}", value)}) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    // The text when the value is one, else nullptr.
    const std::string* AsText() const { return std::get_if<std::string>(&value_); }
    const Variant& value() const { return value_; }

    // "True"/"False", numbers in the invariant culture (shortest round trip),
    // an enumeration's name; none gives the empty text.
    std::string ToText() const;
    // The JSON value: null, a string, a number, true/false; an enumeration's name as a string.
    void AppendJson(std::string& out) const;

    bool operator==(const AnalyticsValue&) const = default;

private:
    Variant value_;
};

}  // namespace Quellix::Analytics
