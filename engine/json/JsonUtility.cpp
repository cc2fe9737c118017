/*
 * Parses text for the engine's reader and hands back the root only if it is an object, otherwise
 * throwing JsonException.
 */
#include "engine/json/JsonUtility.h"

namespace engine::json::detail {

Node ParseEngineObject(std::string_view text) {
    auto content = ParseContent(text);
    if (!content) throw base::JsonException("JSON parse error: The document is empty.");
    if (!content->is_object()) throw base::JsonException("JSON must represent an object type.");
    return std::move(*content);
}

}  // namespace engine::json::detail
