/*
 * Keeps a message's parameters in one of two places: the inline array for up to four entries, or
 * the vector for all of them once a fifth arrives. An empty spilled_ means the inline array is in
 * use, and Entries relies on that, so entries must never be split between the two. Add and Set
 * look the key up first and then share Append, the one place that moves the table from one storage
 * to the other.
 */
#include "protocol/serialization/ParameterTable.h"

#include <string>
#include <utility>

#include "base/Exceptions.h"

namespace DWebSockets::Serialization {

ParameterTable::ParameterTable(std::initializer_list<Entry> entries) {
    Reserve(entries.size());
    for (const Entry& entry : entries) Add(entry.key, entry.value);
}

// Moving the array moves its values but leaves the source's count as it was, so the source is
// cleared to make it a valid empty table.
ParameterTable::ParameterTable(ParameterTable&& other) noexcept
    : inline_(std::move(other.inline_)), inlineCount_(other.inlineCount_), spilled_(std::move(other.spilled_)) {
    other.Clear();
}

ParameterTable& ParameterTable::operator=(ParameterTable&& other) noexcept {
    if (this != &other) {
        inline_ = std::move(other.inline_);
        inlineCount_ = other.inlineCount_;
        spilled_ = std::move(other.spilled_);
        other.Clear();
    }
    return *this;
}

void ParameterTable::Clear() {
    // Assigning an empty value drops whatever the old one held; resetting the count alone would
    // keep it alive in the unused slot.
    for (std::size_t i = 0; i < inlineCount_; ++i) inline_[i].value = TypedValue();
    inlineCount_ = 0;
    spilled_.clear();
}

// spilled_ stays empty here, so the first four entries still go inline; the reserved room is used
// only after the spill.
void ParameterTable::Reserve(std::size_t count) {
    if (count > InlineCapacity) spilled_.reserve(count);
}

// The value is moved once, into its place.
void ParameterTable::Append(std::uint8_t key, TypedValue&& value) {
    if (spilled_.empty() && inlineCount_ < InlineCapacity) {
        Entry& entry = inline_[inlineCount_++];
        entry.key = key;
        entry.value = std::move(value);
        return;
    }
    // The fifth entry lands here: four entries move to the vector in order, the inline slots are
    // emptied, inlineCount_ drops to 0, and the new entry follows as number five.
    if (spilled_.empty()) {
        spilled_.reserve(2 * InlineCapacity);
        for (std::size_t i = 0; i < inlineCount_; ++i) spilled_.push_back(std::move(inline_[i]));
        for (std::size_t i = 0; i < inlineCount_; ++i) inline_[i].value = TypedValue();
        inlineCount_ = 0;
    }
    spilled_.push_back(Entry{key, std::move(value)});
}

void ParameterTable::Add(std::uint8_t key, TypedValue value) {
    if (Find(key) != nullptr) throw base::DuplicateKeyException(std::to_string(key));
    Append(key, std::move(value));
}

void ParameterTable::Set(std::uint8_t key, TypedValue value) {
    if (TypedValue* present = FindMutable(key)) {
        *present = std::move(value);
    } else {
        Append(key, std::move(value));
    }
}

// The pointer is good only until the table next changes: a spill or a growing vector moves the
// entries elsewhere.
const TypedValue* ParameterTable::Find(std::uint8_t key) const {
    for (const Entry& entry : Entries()) {
        if (entry.key == key) return &entry.value;
    }
    return nullptr;
}

TypedValue* ParameterTable::FindMutable(std::uint8_t key) {
    return const_cast<TypedValue*>(std::as_const(*this).Find(key));
}

const TypedValue& ParameterTable::At(std::uint8_t key) const {
    if (const TypedValue* value = Find(key)) return *value;
    throw base::KeyNotFoundException();
}

bool operator==(const ParameterTable& a, const ParameterTable& b) {
    const auto left = a.Entries();
    const auto right = b.Entries();
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (left[i].key != right[i].key || !(left[i].value == right[i].value)) return false;
    }
    return true;
}

}  // namespace DWebSockets::Serialization
