#pragma once
// Parses JSON text (RFC 8259, strict: no comments, no trailing commas, no
// single quotes) into the node tree. Malformed text and nesting deeper than
// `maxDepth` raise base::JsonException with the package's message, the path
// and the line and position (1-based, positions counted in UTF-16 units).
// Neither parsing nor destroying a tree recurses, so deep input cannot
// overflow the stack.

#include "engine/json/Node.h"

#include <optional>
#include <string_view>

namespace engine::json {

inline constexpr int kDefaultMaxDepth = 256;

// The value of the text; text holding only white space (or nothing) is an error.
Node ParseNode(std::string_view text, int maxDepth = kDefaultMaxDepth);

// The value of the text, or none when it holds only white space (or nothing).
std::optional<Node> ParseContent(std::string_view text, int maxDepth = kDefaultMaxDepth);

}  // namespace engine::json
