/*
 * Checks and stores the entries of a typed dictionary once, in the constructor, and answers every
 * later call from that shared constant storage. The duplicate check and the lookup both go through
 * KeysEqual, so two keys that construction accepts side by side are also told apart by Find. Both
 * scan the entries linearly in insertion order, without hashing.
 */
#include "protocol/serialization/TypedDictionary.h"

#include <cmath>

#include "base/Exceptions.h"
#include "protocol/serialization/TypedValue.h"

namespace DWebSockets::Serialization {

// Defined here because the header only forward-declares TypedValue, which in turn contains a
// TypedDictionary.
struct TypedDictionary::Storage {
    TypeDescriptor key;
    TypeDescriptor value;
    std::vector<Entry> entries;
};

TypedDictionary::TypedDictionary(TypeDescriptor keyType, TypeDescriptor valueType)
    : TypedDictionary(std::move(keyType), std::move(valueType), {}) {}

TypedDictionary::TypedDictionary(TypeDescriptor keyType, TypeDescriptor valueType, std::vector<Entry> entries) {
    (void)TypeDescriptor::DictionaryOf(keyType, valueType);  // checks the types and the depth
    for (std::size_t i = 0; i < entries.size(); ++i) {
        detail::CheckCollectionElement(entries[i].first, keyType);
        detail::CheckCollectionElement(entries[i].second, valueType);
        // Dictionaries that can travel hold at most 255 entries, so this stays small.
        for (std::size_t j = 0; j < i; ++j) {
            // Comparing with earlier entries only means each pair is tested once: 255 entries cost
            // at most 255 * 254 / 2 = 32385 comparisons.
            if (KeysEqual(entries[j].first, entries[i].first)) {
                throw base::DuplicateKeyException(entries[i].first.ToString());
            }
        }
    }
    // The moves come last because the checks above still read the types and entries.
    storage_ = std::make_shared<const Storage>(Storage{std::move(keyType), std::move(valueType), std::move(entries)});
}

const TypeDescriptor& TypedDictionary::KeyType() const { return storage_->key; }
const TypeDescriptor& TypedDictionary::ValueType() const { return storage_->value; }

TypeDescriptor TypedDictionary::Type() const { return TypeDescriptor::DictionaryOf(storage_->key, storage_->value); }

std::size_t TypedDictionary::Count() const { return storage_->entries.size(); }

const std::vector<TypedDictionary::Entry>& TypedDictionary::Entries() const { return storage_->entries; }

// The result points into the shared storage, so it stays valid only while some copy of this
// dictionary lives. A key of another kind is simply absent: a 16-bit 5 does not find a 32-bit 5.
const TypedValue* TypedDictionary::Find(const TypedValue& key) const {
    for (const Entry& entry : storage_->entries) {
        if (KeysEqual(entry.first, key)) return &entry.second;
    }
    return nullptr;
}

bool TypedDictionary::KeysEqual(const TypedValue& a, const TypedValue& b) {
    // Equal codes guarantee that the Get calls below ask both values for the kind they hold.
    if (a.Code() != b.Code()) return false;
    switch (a.Code()) {
        case TypeCode::floatType: {
            const float x = a.Get<float>(), y = b.Get<float>();
            // Without the NaN test a NaN key could be inserted twice and never be found again.
            return x == y || (std::isnan(x) && std::isnan(y));
        }
        case TypeCode::doubleType: {
            const double x = a.Get<double>(), y = b.Get<double>();
            return x == y || (std::isnan(x) && std::isnan(y));
        }
        // Collections are reference types: equal only to themselves.
        case TypeCode::arrayType: return a.Get<TypedArray>().SameInstance(b.Get<TypedArray>());
        case TypeCode::listType: return a.Get<TypedList>().SameInstance(b.Get<TypedList>());
        case TypeCode::dictionaryType: return a.Get<TypedDictionary>().SameInstance(b.Get<TypedDictionary>());
        default: return a == b;
    }
}

bool operator==(const TypedDictionary& a, const TypedDictionary& b) {
    // Entries compare by position, so {1: a, 2: b} differs from {2: b, 1: a}. They use
    // TypedValue's ==, not KeysEqual, so a NaN makes separately built dictionaries unequal, while
    // copies sharing storage match at the first test.
    return a.storage_ == b.storage_ || (a.storage_->key == b.storage_->key && a.storage_->value == b.storage_->value &&
                                        a.storage_->entries == b.storage_->entries);
}

}  // namespace DWebSockets::Serialization
