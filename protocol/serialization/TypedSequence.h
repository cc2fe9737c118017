#pragma once
// Arrays and lists of the message format: a declared element type and the
// elements in index order. The two travel under distinct codes (13 and 14)
// and read back as the kind they were written as, so they are distinct C++
// types over one implementation.
//
// A sequence is an immutable value sharing its elements; copies are cheap.
// Every element must be a non-null value of the element type: a null element
// or one of another type could not be written readably, so construction
// refuses it (invalid-argument error).

#include <cstddef>
#include <memory>
#include <vector>

#include "protocol/serialization/TypeCode.h"
#include "protocol/serialization/TypeDescriptor.h"

namespace DWebSockets::Serialization {

class TypedValue;

template <TypeCode Code>
class TypedSequence {
    static_assert(Code == TypeCode::arrayType || Code == TypeCode::listType);

public:
    // An empty sequence of the element type.
    explicit TypedSequence(TypeDescriptor elementType);
    TypedSequence(TypeDescriptor elementType, std::vector<TypedValue> elements);

    // Elements from plain C++ values, the element type being TypeDescriptor::Of<T>()
    // (defined in TypedValue.h).
    template <class T>
    static TypedSequence Of(const std::vector<T>& values);

    const TypeDescriptor& ElementType() const;
    // The sequence's own type (ArrayOf / ListOf the element type).
    TypeDescriptor Type() const;
    std::size_t Count() const;
    bool Empty() const { return Count() == 0; }
    const TypedValue& operator[](std::size_t index) const;
    // Bounds-checked element access: IndexOutOfRangeException.
    const TypedValue& At(std::size_t index) const;
    const std::vector<TypedValue>& Elements() const;

    // Same element type and equal elements in order.
    template <TypeCode C>
    friend bool operator==(const TypedSequence<C>& a, const TypedSequence<C>& b);
    // True when both share one storage (reference identity, as dictionary keys compare).
    bool SameInstance(const TypedSequence& other) const { return storage_ == other.storage_; }

private:
    struct Storage;
    std::shared_ptr<const Storage> storage_;
};

using TypedArray = TypedSequence<TypeCode::arrayType>;
using TypedList = TypedSequence<TypeCode::listType>;

}  // namespace DWebSockets::Serialization
