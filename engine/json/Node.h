#pragma once
// The JSON package's node tree: objects keep their members in text order.
// A member of this type in a record holds raw JSON.

#include <nlohmann/json.hpp>

#include <string_view>

namespace engine::json {

using Node = nlohmann::ordered_json;

// The package's name for the node's kind: "Object", "Array", "Integer",
// "Float", "String", "Boolean", "Null"; "Bytes" and "Undefined" for the
// tree's rarer kinds, which parsing never makes.
std::string_view TokenTypeName(const Node& node);

// The first token a reader meets in the node: "StartObject", "StartArray",
// or the kind of a plain value.
std::string_view StartTokenName(const Node& node);

}  // namespace engine::json
