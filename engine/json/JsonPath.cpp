/*
 * Spells a stack of path parts as one string, outermost first, choosing for each part between an
 * index, a quoted name in brackets and a dotted name.
 */
#include "engine/json/JsonPath.h"

namespace engine::json {
namespace {

bool NeedsBrackets(std::string_view name) {
    for (const char c : name) {
        switch (c) {
            case '.':
            case ' ':
            case '[':
            case ']':
            case '(':
            case ')':
            case '\'':
            case '"':
            case '\\':
            case '\t':
            case '\n':
            case '\r':
            case '\f':
            case '\b': return true;
            default: break;
        }
    }
    return false;
}

}  // namespace

std::string BuildPath(std::span<const PathPart> parts) {
    std::string path;
    for (const PathPart& part : parts) {
        if (part.index >= 0) {
            path += '[';
            path += std::to_string(part.index);
            path += ']';
        } else if (NeedsBrackets(part.name)) {
            path += "['";
            path += part.name;
            path += "']";
        } else {
            // A dot separates names but never leads the path: the parts a, 2, b give a[2].b, and a
            // name "x y" after a gives a['x y'].
            if (!path.empty()) path += '.';
            path += part.name;
        }
    }
    return path;
}

}  // namespace engine::json
