/*
 * Builds and compares descriptions of value types, from simple kinds to nested collections. The
 * factories do all the checking: array, list and dictionary types go through Collection, which
 * refuses null parts and too much nesting. A collection keeps its parts in a shared constant node,
 * so copies of a descriptor share one tree. FullName and equality walk that tree by recursion, and
 * the depth limit keeps the walk short.
 */
#include "protocol/serialization/TypeDescriptor.h"

#include <algorithm>

#include "base/Exceptions.h"

namespace DWebSockets::Serialization {

// first is the element of an array or list, or the key of a dictionary; second is set only for a
// dictionary. The node sits behind a pointer because a descriptor cannot contain itself.
struct TypeDescriptor::Children {
    TypeDescriptor first;
    std::optional<TypeDescriptor> second;
};

TypeDescriptor TypeDescriptor::Simple(TypeCode code) {
    if (!IsSimpleTypeCode(code)) {
        throw base::ArgumentException("Invalid type code or not simple type. Type code: " + TypeCodeName(code));
    }
    return TypeDescriptor(code);
}

TypeDescriptor TypeDescriptor::Custom(CustomType type) {
    TypeDescriptor descriptor(TypeCode::customType);
    descriptor.custom_ = type;
    return descriptor;
}

TypeDescriptor TypeDescriptor::Null() { return TypeDescriptor(TypeCode::nullType); }

TypeDescriptor TypeDescriptor::Collection(TypeCode code, const TypeDescriptor& first, const TypeDescriptor* second) {
    if (first.code_ == TypeCode::nullType || (second && second->code_ == TypeCode::nullType)) {
        throw base::ArgumentException("A collection cannot be declared over the null type.");
    }
    // The deeper part counts: a key of depth 0 and a value of depth 2 give 3. The sum is an int,
    // so it cannot wrap before the check, and it is narrowed to a byte only after passing.
    const int depth = 1 + std::max(first.depth_, second ? second->depth_ : std::uint8_t{0});
    if (depth > MaxDepth) {
        throw base::ArgumentOutOfRangeException(
            "type", "Collection types nest at most " + std::to_string(MaxDepth) + " levels deep.");
    }
    TypeDescriptor descriptor(code);
    descriptor.depth_ = static_cast<std::uint8_t>(depth);
    descriptor.children_ = std::make_shared<const Children>(
        Children{first, second ? std::optional<TypeDescriptor>(*second) : std::nullopt});
    return descriptor;
}

TypeDescriptor TypeDescriptor::ArrayOf(const TypeDescriptor& element) {
    return Collection(TypeCode::arrayType, element, nullptr);
}

TypeDescriptor TypeDescriptor::ListOf(const TypeDescriptor& element) {
    return Collection(TypeCode::listType, element, nullptr);
}

TypeDescriptor TypeDescriptor::DictionaryOf(const TypeDescriptor& key, const TypeDescriptor& value) {
    return Collection(TypeCode::dictionaryType, key, &value);
}

// For a dictionary this returns the key type. The reference points into the shared node, so it
// must not outlive the descriptors that hold that node.
const TypeDescriptor& TypeDescriptor::Element() const {
    if (!children_) throw base::InvalidOperationException("The type is not a collection.");
    return children_->first;
}

const TypeDescriptor& TypeDescriptor::Value() const {
    // Arrays and lists have children but no second part, so both conditions are needed.
    if (!children_ || !children_->second) {
        throw base::InvalidOperationException("The type is not a dictionary.");
    }
    return *children_->second;
}

CustomType TypeDescriptor::Custom() const {
    if (!custom_) throw base::InvalidOperationException("The type is not a custom type.");
    return *custom_;
}

// Nested names are built from the inside out: a dictionary from int to string arrays gives
// "System.Collections.Generic.Dictionary`2[System.Int32,System.String[]]".
std::string TypeDescriptor::FullName() const {
    switch (code_) {
        case TypeCode::byteType: return "System.Byte";
        case TypeCode::sbyteType: return "System.SByte";
        case TypeCode::boolType: return "System.Boolean";
        case TypeCode::charByte: return "System.Char";
        case TypeCode::shortType: return "System.Int16";
        case TypeCode::ushortType: return "System.UInt16";
        case TypeCode::intType: return "System.Int32";
        case TypeCode::uintType: return "System.UInt32";
        case TypeCode::longType: return "System.Int64";
        case TypeCode::ulongType: return "System.UInt64";
        case TypeCode::floatType: return "System.Single";
        case TypeCode::doubleType: return "System.Double";
        case TypeCode::stringType: return "System.String";
        case TypeCode::arrayType: return Element().FullName() + "[]";
        case TypeCode::listType: return "System.Collections.Generic.List`1[" + Element().FullName() + "]";
        case TypeCode::dictionaryType:
            return "System.Collections.Generic.Dictionary`2[" + Key().FullName() + "," + Value().FullName() + "]";
        case TypeCode::nullType: return "null";
        // The unchecked dereference relies on Custom setting custom_ together with this code.
        case TypeCode::customType: return custom_->FullName();
    }
    return TypeCodeName(code_);
}

bool operator==(const TypeDescriptor& a, const TypeDescriptor& b) {
    if (a.code_ != b.code_ || a.custom_ != b.custom_) return false;
    // True for copies that share a node and for types without children, so both skip the
    // recursion. Trees built separately are compared part by part below.
    if (a.children_ == b.children_) return true;
    if (!a.children_ || !b.children_) return false;
    return a.children_->first == b.children_->first && a.children_->second == b.children_->second;
}

}  // namespace DWebSockets::Serialization
