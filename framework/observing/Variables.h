#pragma once
// Values that are either a constant or read from a shared variable asset.

#include "base/FieldTable.h"
#include "engine/json/Node.h"
#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "engine/resources/ScriptableObject.h"

#include <cstdint>
#include <string>

namespace Quellix {

template <class T>
class Variable : public engine::ScriptableObject {
public:
    T Value{};
};

class FloatVariable : public Variable<float> {};
class Int32Variable : public Variable<std::int32_t> {};
class StringVariable : public Variable<std::string> {
public:
    const std::string& ToString() const { return Value; }
};
VORNAK_FIELDS(StringVariable, Value)

// Any value JSON can hold; none (null) reads as "{}".
class ObjectVariable : public Variable<engine::json::Node> {
public:
    std::string ToString() const;
};

template <class T, class U>
class VariableReference {
public:
    bool UseConstant = true;
    T ConstantValue{};
    engine::Ref<U> Variable;

    // A reference to a variable that is gone reads as the runtime's
    // null-reference error, as it would there.
    const T& Value() const { return UseConstant ? ConstantValue : Variable->Value; }
    operator const T&() const { return Value(); }  // NOLINT: reads as its value
};

class StringReference : public VariableReference<std::string, StringVariable> {
public:
    StringReference() = default;
    explicit StringReference(std::string value) { ConstantValue = std::move(value); }
    const std::string& ToString() const { return Value(); }
};
VORNAK_FIELDS(StringReference, UseConstant, ConstantValue, Variable)

}  // namespace Quellix
