/*
 * Each node kind maps to one fixed text, with signed and unsigned integers sharing one.
 * StartTokenName handles the two containers itself and leaves other kinds to TokenTypeName, so an
 * array is "StartArray" from one and "Array" from the other.
 */
#include "engine/json/Node.h"

namespace engine::json {

std::string_view TokenTypeName(const Node& node) {
    switch (node.type()) {
        case Node::value_t::object: return "Object";
        case Node::value_t::array: return "Array";
        case Node::value_t::string: return "String";
        case Node::value_t::boolean: return "Boolean";
        case Node::value_t::number_integer:
        case Node::value_t::number_unsigned: return "Integer";
        case Node::value_t::number_float: return "Float";
        case Node::value_t::binary: return "Bytes";
        case Node::value_t::discarded: return "Undefined";
        // Leaves the switch for the shared return below.
        case Node::value_t::null: break;
    }
    return "Null";
}

std::string_view StartTokenName(const Node& node) {
    if (node.is_object()) return "StartObject";
    if (node.is_array()) return "StartArray";
    return TokenTypeName(node);
}

}  // namespace engine::json
