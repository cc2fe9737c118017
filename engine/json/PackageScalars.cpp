/*
 * Turns one JSON node into an int, double, bool, string or whole number, or throws with the path
 * of the value. Each reader tests the node's kind in turn, returns on the first that fits and ends
 * in a throwing helper. Their messages go through ThrowAt, which adds the path.
 * ChangeTypeToInteger fails through ThrowConversion and ThrowShape, which also name the target
 * type. No state is kept between calls.
 */
#include "engine/json/PackageScalars.h"

#include "base/Exceptions.h"
#include "base/NumberParse.h"
#include "engine/json/NumberText.h"

#include <cmath>
#include <limits>

namespace engine::json::detail {
namespace {

// The result is a view into the caller's text, which must outlive it. Blank text gives an empty
// view.
std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal lengths keep b[i] in range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters alone, whatever the locale: 'T' (84) becomes 't' (116).
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

std::string NumberText(const Node& node) {
    // An unsigned node also counts as an integer, so it is excluded here. Read as int64,
    // 18446744073709551615 would print as -1.
    if (node.is_number_integer() && !node.is_number_unsigned()) return std::to_string(node.get<std::int64_t>());
    if (node.is_number_unsigned()) return std::to_string(node.get<std::uint64_t>());
    std::string text;
    AppendJsonNumber(text, node.get<double>());
    return text;
}

[[noreturn]] void ThrowUnexpectedCharacter(const Node& node, const PathStack& path) {
    // Gives the character the value's JSON text starts with. get<bool>() comes last because it
    // fails on objects and arrays.
    const char c = node.is_object() ? '{' : node.is_array() ? '[' : node.get<bool>() ? 't' : 'f';
    ThrowAt(std::string("Unexpected character encountered while parsing value: ") + c + ".", path);
}

}  // namespace

// The path becomes text here, on failure, so successful reads do not pay for it.
void ThrowAt(std::string message, const PathStack& path) { throw base::JsonException(std::move(message), path.Text()); }

std::string ValueText(const Node& value) {
    switch (value.type()) {
        case Node::value_t::null: return "{null}";
        // The text goes between the quotes as it is, without JSON escapes.
        case Node::value_t::string: return "\"" + value.get<std::string>() + "\"";
        case Node::value_t::boolean: return value.get<bool>() ? "True" : "False";
        case Node::value_t::number_float: return RoundTripText(value.get<double>());
        case Node::value_t::number_integer:
        case Node::value_t::number_unsigned: return NumberText(value);
        default: return value.dump();
    }
}

void ThrowConversion(const Node& value, std::string_view typeName, const PathStack& path) {
    ThrowAt("Error converting value " + ValueText(value) + " to type '" + std::string(typeName) + "'.", path);
}

void ThrowShape(const Node& value, std::string_view typeName, Wanted wanted, const PathStack& path) {
    // Scalars and null have no shape to describe, so they get the conversion message, such as
    // "Error converting value {null} to type 'System.Int64'."
    if (!value.is_object() && !value.is_array()) ThrowConversion(value, typeName, path);
    const char* current = value.is_object() ? "JSON object (e.g. {\"name\":\"value\"})" : "JSON array (e.g. [1,2,3])";
    const char* required = wanted == Wanted::Object  ? "JSON object (e.g. {\"name\":\"value\"})"
                           : wanted == Wanted::Array ? "JSON array (e.g. [1,2,3])"
                                                     : "JSON primitive value (e.g. string, number, boolean, null)";
    ThrowAt(std::string("Cannot deserialize the current ") + current + " into type '" + std::string(typeName) +
                "' because the type requires a " + required + " to deserialize correctly.",
            path);
}

std::optional<WholeNumber> ParseWholeNumber(std::string_view text) {
    std::int64_t value = 0;
    if (base::TryParseNumber(text, value)) {
        // The magnitude is negated as unsigned because the lowest int64 has no positive
        // counterpart. For -5 the cast gives 2^64 - 5, and 0 minus that wraps to 5.
        return WholeNumber{value < 0,
                           value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value)};
    }
    // The second try covers 9223372036854775808 to 18446744073709551615, which do not fit the
    // signed type.
    std::uint64_t large = 0;
    if (base::TryParseNumber(text, large)) return WholeNumber{false, large};
    return std::nullopt;
}

std::int32_t ReadAsInt32(const Node& node, const PathStack& path) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (node.is_number_integer()) {
        // Unsigned nodes are compared as uint64, so a huge value cannot turn negative and slip
        // through. 2147483647 fits and 2147483648 does not.
        const bool fits = node.is_number_unsigned()
                              ? node.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                              : node.get<std::int64_t>() >= kMin && node.get<std::int64_t>() <= kMax;
        if (!fits) ThrowAt("JSON integer " + NumberText(node) + " is too large or small for an Int32.", path);
        return static_cast<std::int32_t>(node.get<std::int64_t>());
    }
    // Nothing is rounded here: even 1.0, stored as a float, is refused.
    if (node.is_number_float()) ThrowAt("Input string '" + NumberText(node) + "' is not a valid integer.", path);
    if (node.is_string()) {
        const auto& text = node.get_ref<const std::string&>();
        std::int32_t value = 0;
        if (base::TryParseNumber(text, value)) return value;
        ThrowAt("Could not convert string to integer: " + text + ".", path);
    }
    ThrowUnexpectedCharacter(node, path);
}

double ReadAsDouble(const Node& node, const PathStack& path) {
    // Integers beyond 2^53 may lose their last digits: 9007199254740993 becomes 9007199254740992.
    if (node.is_number()) return node.get<double>();
    if (node.is_string()) {
        const auto& text = node.get_ref<const std::string&>();
        double value = 0;
        if (base::TryParseNumber(text, value)) return value;
        ThrowAt("Could not convert string to double: " + text + ".", path);
    }
    ThrowUnexpectedCharacter(node, path);
}

bool ReadAsBoolean(const Node& node, const PathStack& path) {
    if (node.is_boolean()) return node.get<bool>();
    // Floats are tested before integers because a read as int64 would cut 0.5 to 0 and make it
    // false.
    if (node.is_number_float()) return node.get<double>() != 0.0;
    // An unsigned value above the int64 range changes sign but stays nonzero, so the answer holds.
    if (node.is_number()) return node.get<std::int64_t>() != 0;
    if (node.is_string()) {
        const auto& text = node.get_ref<const std::string&>();
        // " TRUE " is accepted, while the text "1" is refused although the number 1 is true. The
        // message below quotes the untrimmed text.
        const std::string_view trimmed = Trim(text);
        if (EqualsIgnoreCase(trimmed, "true")) return true;
        if (EqualsIgnoreCase(trimmed, "false")) return false;
        ThrowAt("Could not convert string to boolean: " + text + ".", path);
    }
    ThrowUnexpectedCharacter(node, path);
}

std::string ReadAsString(const Node& node, const PathStack& path) {
    if (node.is_string()) return node.get<std::string>();
    if (node.is_number()) return NumberText(node);
    // Lower case as in JSON, unlike the "True" that ValueText puts into messages.
    if (node.is_boolean()) return node.get<bool>() ? "true" : "false";
    ThrowUnexpectedCharacter(node, path);
}

// The result is not checked against the target type: 300 comes back as 300 even when a byte is
// wanted, so narrowing is up to the caller. typeName is called on the failing paths alone.
WholeNumber ChangeTypeToInteger(const Node& node, TypeNameFn typeName, const PathStack& path) {
    // Must come before the signed case, which unsigned nodes would also match.
    if (node.is_number_unsigned()) return {false, node.get<std::uint64_t>()};
    if (node.is_number_integer()) {
        const auto value = node.get<std::int64_t>();
        return {value < 0, value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value)};
    }
    if (node.is_boolean()) return {false, node.get<bool>() ? 1u : 0u};
    if (node.is_number_float()) {
        // Convert.ToInt64(double): nearest, halves to even; out of range is an error.
        const double rounded = std::nearbyint(node.get<double>());
        // The bound is 2^64 and is itself excluded, since casting a double that large to uint64 is
        // undefined. isfinite keeps out NaN and the infinities.
        if (std::isfinite(rounded) && std::fabs(rounded) < 18446744073709551616.0) {
            return {rounded < 0, static_cast<std::uint64_t>(std::fabs(rounded))};
        }
        ThrowConversion(node, typeName(), path);
    }
    if (node.is_string()) {
        if (const auto number = ParseWholeNumber(node.get_ref<const std::string&>())) return *number;
        ThrowConversion(node, typeName(), path);
    }
    // Objects, arrays and null end here.
    ThrowShape(node, typeName(), Wanted::Primitive, path);
}

}  // namespace engine::json::detail
