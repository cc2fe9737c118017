#pragma once
// Default values as the JSON package sees them: the type's own default (0,
// false, the first enumerator value 0, the empty text, none, an empty
// collection, a record whose members all hold their type defaults) unless the
// member declares one. Empty texts and collections stand in for the
// original's null texts and collections here.

#include "base/FieldTable.h"
#include "engine/json/ValueKinds.h"

#include <string>

namespace engine::json::detail {

// Public fields and properties, plus whatever [JsonProperty] names; never
// [JsonIgnore] or [NonSerialized] members.
constexpr bool IncludedInPackage(const base::MemberInfo& member) {
    if (member.Has(base::MemberFlags::NotSerialized) || member.Has(base::MemberFlags::JsonIgnore)) return false;
    return member.Has(base::MemberFlags::JsonProperty) || member.kind == base::MemberKind::PublicField ||
           member.kind == base::MemberKind::Property;
}

template <class T>
bool IsNullValue(const T& value) {
    if constexpr (Optional<T>) {
        return !value.has_value();
    } else if constexpr (Pointer<T>) {
        return value == nullptr;
    } else if constexpr (NodeValue<T>) {
        return value.is_null();
    } else {
        return false;
    }
}

template <class T>
bool IsTypeDefault(const T& value) {
    if constexpr (HasJsonAdapter<T>) {
        if constexpr (requires { JsonAdapter<T>::IsDefault(value); }) {
            return JsonAdapter<T>::IsDefault(value);
        } else {
            return false;
        }
    } else if constexpr (std::is_same_v<T, bool> || Integer<T> || Floating<T> || Enum<T>) {
        return value == T{};
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.empty();
    } else if constexpr (Optional<T> || Pointer<T> || NodeValue<T>) {
        return IsNullValue(value);
    } else if constexpr (List<T>) {
        return value.empty();
    } else if constexpr (Map<T>) {
        return MapEmpty(value);
    } else if constexpr (FixedArray<T>) {
        for (const auto& element : value) {
            if (!IsTypeDefault(element)) return false;
        }
        return true;
    } else if constexpr (Record<T>) {
        bool all = true;
        base::FieldTableOf<T>.ForEach([&](const auto& member) { all = all && IsTypeDefault(member.Get(value)); });
        return all;
    } else {
        return value == T{};
    }
}

template <class T>
void ResetToTypeDefault(T& value) {
    if constexpr (Record<T> && !HasJsonAdapter<T>) {
        base::FieldTableOf<T>.ForEach([&](const auto& member) {
            if constexpr (std::remove_cvref_t<decltype(member)>::kWritable) {
                base::ModifyMember(member, value, [](auto& m) { ResetToTypeDefault(m); });
            }
        });
    } else if constexpr (List<T> || std::is_same_v<T, std::string>) {
        value.clear();
    } else if constexpr (Map<T>) {
        MapClear(value);
    } else if constexpr (FixedArray<T>) {
        for (auto& element : value) ResetToTypeDefault(element);
    } else if constexpr (Pointer<T> || Optional<T>) {
        value.reset();
    } else {
        value = T{};
    }
}

template <class E, class V>
bool IsMemberDefault(const E& member, const V& value) {
    if constexpr (E::kHasDeclaredDefault) {
        return value == member.DeclaredDefault();
    } else {
        return IsTypeDefault(value);
    }
}

template <class E, class R>
void SetMemberDefault(const E& member, R& record) {
    if constexpr (E::kHasDeclaredDefault) {
        member.Set(record, member.DeclaredDefault());
    } else {
        base::ModifyMember(member, record, [](auto& m) { ResetToTypeDefault(m); });
    }
}

}  // namespace engine::json::detail
