#pragma once
// How the JSON package turns one JSON value into a plain value, with its
// rules and messages: bytes, 16- and 32-bit integers, doubles, singles and
// booleans are read as its reader reads them ("Input string '1.5' is not a
// valid integer."); the other integer types are converted from any number,
// rounding halves to even, from booleans and from numeric texts.

#include "engine/json/JsonPath.h"
#include "engine/json/Node.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json::detail {

[[noreturn]] void ThrowAt(std::string message, const PathStack& path);

// "Error converting value {0} to type '{1}'."
[[noreturn]] void ThrowConversion(const Node& value, std::string_view typeName, const PathStack& path);

enum class Wanted { Primitive, Object, Array };
// The node has the wrong shape for a type that wants `wanted`.
[[noreturn]] void ThrowShape(const Node& value, std::string_view typeName, Wanted wanted, const PathStack& path);

// The value as the package's messages print it: {null}, "text", 12, True.
std::string ValueText(const Node& value);

std::int32_t ReadAsInt32(const Node& node, const PathStack& path);
double ReadAsDouble(const Node& node, const PathStack& path);
bool ReadAsBoolean(const Node& node, const PathStack& path);
std::string ReadAsString(const Node& node, const PathStack& path);

// A whole number as sign and magnitude, for the converted integer types;
// throws the conversion error naming `typeName` when there is none.
struct WholeNumber {
    bool negative = false;
    std::uint64_t magnitude = 0;
};
// The type's name is made only for the error.
using TypeNameFn = std::string (*)();
WholeNumber ChangeTypeToInteger(const Node& node, TypeNameFn typeName, const PathStack& path);

// An integer text with optional white space and sign, as the runtime parses
// it; none when it is not one or does not fit 64 bits.
std::optional<WholeNumber> ParseWholeNumber(std::string_view text);

}  // namespace engine::json::detail
