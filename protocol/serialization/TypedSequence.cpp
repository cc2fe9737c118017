/*
 * Implements arrays and lists as one template over shared, constant storage. The constructor
 * checks the element type and then each element, so the accessors can hand out references without
 * checking types again. The template bodies stay in this file, and the instantiations at its end
 * provide the two kinds to the rest of the program.
 */
#include "protocol/serialization/TypedSequence.h"

#include "base/Exceptions.h"
#include "protocol/serialization/TypedValue.h"

namespace DWebSockets::Serialization {

template <TypeCode Code>
struct TypedSequence<Code>::Storage {
    TypeDescriptor element;
    std::vector<TypedValue> items;
};

template <TypeCode Code>
TypedSequence<Code>::TypedSequence(TypeDescriptor elementType) : TypedSequence(std::move(elementType), {}) {}

template <TypeCode Code>
TypedSequence<Code>::TypedSequence(TypeDescriptor elementType, std::vector<TypedValue> elements) {
    // Declaring the sequence's own type checks the element type and the nesting depth.
    if constexpr (Code == TypeCode::arrayType) {
        (void)TypeDescriptor::ArrayOf(elementType);
    } else {
        (void)TypeDescriptor::ListOf(elementType);
    }
    // An empty sequence makes no pass through this loop, so the declaration above is the only
    // check of its element type.
    for (const TypedValue& element : elements) detail::CheckCollectionElement(element, elementType);
    storage_ = std::make_shared<const Storage>(Storage{std::move(elementType), std::move(elements)});
}

template <TypeCode Code>
const TypeDescriptor& TypedSequence<Code>::ElementType() const {
    return storage_->element;
}

template <TypeCode Code>
TypeDescriptor TypedSequence<Code>::Type() const {
    return Code == TypeCode::arrayType ? TypeDescriptor::ArrayOf(storage_->element)
                                       : TypeDescriptor::ListOf(storage_->element);
}

template <TypeCode Code>
std::size_t TypedSequence<Code>::Count() const {
    return storage_->items.size();
}

template <TypeCode Code>
const TypedValue& TypedSequence<Code>::operator[](std::size_t index) const {
    // The index must be below Count(); unlike At, this access does not test it.
    return storage_->items[index];
}

template <TypeCode Code>
const TypedValue& TypedSequence<Code>::At(std::size_t index) const {
    // The index is unsigned, so one comparison covers the range: with 3 items, 2 is the last valid
    // index and 3 throws.
    if (index >= storage_->items.size()) throw base::IndexOutOfRangeException();
    return storage_->items[index];
}

template <TypeCode Code>
const std::vector<TypedValue>& TypedSequence<Code>::Elements() const {
    return storage_->items;
}

template <TypeCode C>
bool operator==(const TypedSequence<C>& a, const TypedSequence<C>& b) {
    // Shared storage settles equality without visiting the items. It also makes a list containing
    // NaN equal to its own copy, though not to a list built separately from the same numbers.
    return a.storage_ == b.storage_ ||
           (a.storage_->element == b.storage_->element && a.storage_->items == b.storage_->items);
}

// Other files see only the declarations, so these instantiations supply the members they link
// against.
template class TypedSequence<TypeCode::arrayType>;
template class TypedSequence<TypeCode::listType>;
// The friend operator is a template of its own, which instantiating the class does not cover.
template bool operator==(const TypedArray&, const TypedArray&);
template bool operator==(const TypedList&, const TypedList&);

}  // namespace DWebSockets::Serialization
