#pragma once
// The parameter table of a message: unsigned 8-bit key to value, in insertion
// order, which is the order the parameters travel in (operation 255 sends its
// keys 1, 5, 3, 6 in that order). Messages carry a handful of parameters, so
// the table is a flat array searched in order rather than a node map, and
// the first few entries live inside the table itself: reading a message
// allocates no storage for its parameters.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "protocol/serialization/TypedValue.h"

namespace DWebSockets::Serialization {

class ParameterTable {
public:
    struct Entry {
        std::uint8_t key;
        TypedValue value;
    };
    using const_iterator = const Entry*;

    // Entries held without an allocation.
    static constexpr std::size_t InlineCapacity = 4;

    ParameterTable() = default;
    ParameterTable(std::initializer_list<Entry> entries);
    ParameterTable(const ParameterTable&) = default;
    ParameterTable& operator=(const ParameterTable&) = default;
    ParameterTable(ParameterTable&& other) noexcept;
    ParameterTable& operator=(ParameterTable&& other) noexcept;

    // Appends a new key; a key already present fails with the duplicate-key error.
    void Add(std::uint8_t key, TypedValue value);
    // Replaces the value of a present key in place (its position is kept) or appends it.
    void Set(std::uint8_t key, TypedValue value);

    bool ContainsKey(std::uint8_t key) const { return Find(key) != nullptr; }
    // The value of a key, or null when the key is absent.
    const TypedValue* Find(std::uint8_t key) const;
    // The value of a key; an absent key fails with the missing-key error.
    const TypedValue& At(std::uint8_t key) const;

    std::size_t Count() const { return Entries().size(); }
    bool Empty() const { return Count() == 0; }
    void Clear();
    void Reserve(std::size_t count);

    // In insertion order.
    std::span<const Entry> Entries() const {
        return spilled_.empty() ? std::span<const Entry>(inline_.data(), inlineCount_)
                                : std::span<const Entry>(spilled_);
    }
    const_iterator begin() const { return Entries().data(); }
    const_iterator end() const { return Entries().data() + Entries().size(); }

    // Same keys with equal values in the same order.
    friend bool operator==(const ParameterTable& a, const ParameterTable& b);

private:
    TypedValue* FindMutable(std::uint8_t key);
    void Append(std::uint8_t key, TypedValue&& value);

    std::array<Entry, InlineCapacity> inline_{};
    std::size_t inlineCount_ = 0;
    // Every entry, once there are more than fit inline.
    std::vector<Entry> spilled_;
};

}  // namespace DWebSockets::Serialization
