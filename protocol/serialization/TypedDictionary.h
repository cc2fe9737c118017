#pragma once
// Dictionaries of the message format: declared key and value types and the
// entries in insertion order (the order they travel in). Keys compare as the
// original runtime compared them: simple values and texts by value (a NaN key
// equals a NaN key), custom records by their ==, collections by identity.
//
// An immutable value sharing its entries. Construction refuses a repeated
// key (the duplicate-key error) and keys or values that are null or not of
// the declared types (invalid-argument error).

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "protocol/serialization/TypeDescriptor.h"

namespace DWebSockets::Serialization {

class TypedValue;

class TypedDictionary {
public:
    using Entry = std::pair<TypedValue, TypedValue>;

    TypedDictionary(TypeDescriptor keyType, TypeDescriptor valueType);
    TypedDictionary(TypeDescriptor keyType, TypeDescriptor valueType, std::vector<Entry> entries);

    const TypeDescriptor& KeyType() const;
    const TypeDescriptor& ValueType() const;
    TypeDescriptor Type() const;
    std::size_t Count() const;
    bool Empty() const { return Count() == 0; }
    const std::vector<Entry>& Entries() const;
    // The value of a key, or null when absent.
    const TypedValue* Find(const TypedValue& key) const;

    friend bool operator==(const TypedDictionary& a, const TypedDictionary& b);
    bool SameInstance(const TypedDictionary& other) const { return storage_ == other.storage_; }

    // Key equality of the original runtime's dictionaries.
    static bool KeysEqual(const TypedValue& a, const TypedValue& b);

private:
    struct Storage;
    std::shared_ptr<const Storage> storage_;
};

}  // namespace DWebSockets::Serialization
