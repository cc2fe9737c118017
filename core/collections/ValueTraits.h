#pragma once
// The type-dependent default behaviour of values that comparators build on:
// absence, own equality, own hash, own ordering and text form. Specialise
// ValueTraits<T> for a type whose defaults do not fit.

#include <any>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "base/TypeTraits.h"
#include "base/Utf.h"
#include "core/collections/TextHash.h"
#include "engine/object/Ref.h"

namespace Quellix::Ostrel {

namespace detail {

template <class T>
concept HasGetHashCode = requires(const T& t) {
    { t.GetHashCode() } -> std::convertible_to<int32_t>;
};
template <class T>
concept HasEquals = requires(const T& a, const T& b) {
    { a.Equals(b) } -> std::convertible_to<bool>;
};
template <class T>
concept HasCompareTo = requires(const T& a, const T& b) {
    { a.CompareTo(b) } -> std::convertible_to<int>;
};
template <class T>
concept HasToString = requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept PointerLike = std::is_pointer_v<T> || requires(const T& t) {
    {static_cast<bool>(t)};
    {t.get()};
};
template <class T>
concept StdHashable = requires(const T& t) {
    { std::hash<T>{}(t) } -> std::convertible_to<size_t>;
};
constexpr int32_t Fold64(uint64_t bits) {
    return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
}

}  // namespace detail

template <class T>
struct ValueTraits {
    // Absent: the C# null of reference-like types.
    static bool IsAbsent(const T& x) {
        if constexpr (detail::PointerLike<T>) {
            return !static_cast<bool>(x);
        } else if constexpr (base::IsOptional<T>::value || std::is_same_v<T, std::any>) {
            return !x.has_value();
        } else {
            return false;
        }
    }

    // None: absent, or equal to the default value of T.
    static bool IsNone(const T& x) {
        if constexpr (detail::PointerLike<T> || base::IsOptional<T>::value || std::is_same_v<T, std::any>) {
            return IsAbsent(x);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return false;  // texts are none only when absent; the empty text is a value
        } else if constexpr (std::is_default_constructible_v<T>) {
            return Equal(x, T{});
        } else {
            return false;
        }
    }

    static bool Equal(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) {
            return a == b || (std::isnan(a) && std::isnan(b));
        } else if constexpr (detail::HasEquals<T>) {
            return a.Equals(b);
        } else if constexpr (std::equality_comparable<T>) {
            return a == b;
        } else {
            return &a == &b;
        }
    }

    static int32_t Hash(const T& x) {
        if constexpr (std::is_same_v<T, bool>) {
            return x ? 1 : 0;
        } else if constexpr (std::is_enum_v<T>) {
            return ValueTraits<std::underlying_type_t<T>>::Hash(static_cast<std::underlying_type_t<T>>(x));
        } else if constexpr (std::is_integral_v<T> && sizeof(T) == 8) {
            return detail::Fold64(static_cast<uint64_t>(x));
        } else if constexpr (std::is_integral_v<T> && sizeof(T) == 4) {
            return static_cast<int32_t>(x);
        } else if constexpr (std::is_same_v<T, int16_t>) {
            return static_cast<int32_t>(static_cast<uint16_t>(x)) | (int32_t{x} * 65536);
        } else if constexpr (std::is_same_v<T, int8_t> || std::is_same_v<T, signed char>) {
            return int32_t{x} ^ (int32_t{x} * 256);
        } else if constexpr (std::is_same_v<T, char16_t>) {
            return static_cast<int32_t>(x) | (static_cast<int32_t>(x) << 16);
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<int32_t>(x);
        } else if constexpr (std::is_same_v<T, double>) {
            if (x == 0.0) return 0;  // 0 and -0 are equal
            uint64_t bits;
            std::memcpy(&bits, &x, sizeof bits);
            return detail::Fold64(bits);
        } else if constexpr (std::is_same_v<T, float>) {
            if (x == 0.0f) return 0;
            int32_t bits;
            std::memcpy(&bits, &x, sizeof bits);
            return bits;
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return HashText(std::string_view(x));
        } else if constexpr (detail::HasGetHashCode<T>) {
            return x.GetHashCode();
        } else if constexpr (std::is_pointer_v<T>) {
            return detail::Fold64(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(x)) * 0x9E3779B97F4A7C15ULL);
        } else if constexpr (detail::PointerLike<T>) {
            return ValueTraits<decltype(x.get())>::Hash(x.get());
        } else if constexpr (detail::StdHashable<T>) {
            return detail::Fold64(static_cast<uint64_t>(std::hash<T>{}(x)));
        } else {
            return 0;
        }
    }

    // Negative, 0 or positive.
    static int Compare(const T& a, const T& b) {
        if constexpr (base::IsOptional<T>::value) {
            // absent first, then by the held value's own ordering (texts ordinally)
            if (!a || !b) return a.has_value() == b.has_value() ? 0 : (a ? 1 : -1);
            return ValueTraits<typename T::value_type>::Compare(*a, *b);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return base::CompareOrdinal(std::string_view(a), std::string_view(b));
        } else if constexpr (detail::HasCompareTo<T>) {
            return a.CompareTo(b);
        } else if constexpr (std::totally_ordered<T>) {
            return a < b ? -1 : (b < a ? 1 : 0);
        } else if constexpr (detail::HasToString<T>) {
            return base::CompareOrdinal(a.ToString(), b.ToString());
        } else {
            return 0;  // no ordering and no text form of its own: all compare alike
        }
    }
};

// Loosely typed values (std::any, as the JSON reader makes them): equal when
// they hold the same kind of value and, for the plain kinds (numbers, bools,
// texts), the same value; other kinds are equal only when both are empty.
template <>
struct ValueTraits<std::any> {
    static bool IsAbsent(const std::any& x) { return !x.has_value(); }
    static bool IsNone(const std::any& x) { return !x.has_value(); }
    static bool Equal(const std::any& a, const std::any& b) {
        if (!a.has_value() || !b.has_value()) return a.has_value() == b.has_value();
        if (a.type() != b.type()) return false;
        return Visit(a,
                     [&b](const auto& value) {
                         return ValueTraits<std::decay_t<decltype(value)>>::Equal(
                             value, *std::any_cast<std::decay_t<decltype(value)>>(&b));
                     })
            .value_or(false);
    }
    static int32_t Hash(const std::any& x) {
        return Visit(x, [](const auto& value) { return ValueTraits<std::decay_t<decltype(value)>>::Hash(value); })
            .value_or(0);
    }
    static int Compare(const std::any& a, const std::any& b) {
        if (!a.has_value() || !b.has_value()) return a.has_value() == b.has_value() ? 0 : (a.has_value() ? 1 : -1);
        if (a.type() != b.type()) return 0;
        return Visit(a,
                     [&b](const auto& value) {
                         return ValueTraits<std::decay_t<decltype(value)>>::Compare(
                             value, *std::any_cast<std::decay_t<decltype(value)>>(&b));
                     })
            .value_or(0);
    }

private:
    // f applied to the held value when it is of a plain kind.
    template <class F>
    static auto Visit(const std::any& x, F&& f) -> std::optional<decltype(f(int64_t{}))> {
        return VisitAs<F, bool, int32_t, int64_t, uint32_t, uint64_t, double, float, std::string>(x, f);
    }
    template <class F, class First, class... Rest>
    static auto VisitAs(const std::any& x, F& f) -> std::optional<decltype(f(int64_t{}))> {
        if (const First* value = std::any_cast<First>(&x)) return f(*value);
        if constexpr (sizeof...(Rest) > 0) {
            return VisitAs<F, Rest...>(x, f);
        } else {
            return std::nullopt;
        }
    }
};

// Engine objects by handle: absent only when never set; none also once the
// engine has destroyed the object; equal by identity, and a destroyed object
// equals none, as under the engine's own equality; hashed by instance id,
// which outlives the object.
template <class T>
struct ValueTraits<engine::Ref<T>> {
    static bool IsAbsent(const engine::Ref<T>& x) { return !x.isSet(); }
    static bool IsNone(const engine::Ref<T>& x) { return !x; }
    static bool Equal(const engine::Ref<T>& a, const engine::Ref<T>& b) { return a == b || (!a && !b); }
    static int32_t Hash(const engine::Ref<T>& x) { return x.instanceId(); }
    static int Compare(const engine::Ref<T>& a, const engine::Ref<T>& b) {
        if (!a || !b) return !a == !b ? 0 : (!a ? -1 : 1);
        return base::CompareOrdinal(a->name(), b->name());
    }
};

}  // namespace Quellix::Ostrel
