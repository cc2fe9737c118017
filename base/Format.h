#pragma once
// The runtime's composite formatting: Format("{0} and {1,-10} and {0:F2}", a, b).
//
// A format item is {index[,alignment][:format]}: alignment pads with spaces
// to that many UTF-16 code units (negative: left-aligned, text first); the
// format after ':' goes to the argument. "{{" and "}}" print one brace.
// Errors are FormatException with the runtime's texts: "Input string was not
// in a correct format." for a malformed item or a lone brace, "Index (zero
// based) must be greater than or equal to zero and less than the size of the
// argument list." for an index past the arguments.
//
// Arguments and how they print:
// - integers of every width, float and double: base::AppendNumber with the
//   item's format ("{0:F2}", "{0:X8}", "{0:#,##0}");
// - bool: "True" / "False"; char, char16_t, char32_t: the character;
//   texts (std::string, std::string_view, const char*): as they are, a null
//   const char* as nothing; nullptr and an empty std::optional: nothing;
//   std::optional with a value: the value;
// - enumerations: the name from VORNAK_ENUM_NAMES (base/FieldTable.h) when
//   the value has one, else the number; "D" gives the number, "X" its
//   hexadecimal digits at the type's width;
// - other types (and enumerations that want their own text) through one of
//   these customisation points, found by argument-dependent lookup and
//   tried in this order:
//     void AppendDisplayString(std::string& out, const T& value, std::string_view format);
//     std::string ToDisplayString(const T& value);   // as in base/DisplayString.h; format ignored
//     a member std::string ToString() const;         // format ignored
//   (for enumerations VORNAK_ENUM_NAMES comes before ToDisplayString).
//
// The variadic forms build no argument list on the heap; AppendFormat
// writes into the caller's string. For lists built at run time, FormatArg
// holds a copy of any of these values.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/FieldTable.h"
#include "base/NumberFormat.h"
#include "base/TypeTraits.h"

namespace base {

class FormatArg;

namespace detail {

enum class ArgKind : unsigned char { Null, Bool, CodePoint, Text, Signed, Unsigned, Double, Float, Enum, Custom };

using AppendFunction = void (*)(std::string& out, const void* value, std::string_view format);

// One argument as the formatter reads it. Refers to the caller's value.
struct ArgRef {
    ArgKind kind = ArgKind::Null;
    bool isSigned = false;        // integers and enumerations
    unsigned char byteWidth = 0;  // integers and enumerations
    union {
        bool boolean;
        char32_t codePoint;
        std::uint64_t bits;  // two's complement, zero-extended
        double real;
        float single;
        const void* object;  // Custom
    };
    std::string_view text;            // Text, Enum (its name, maybe empty)
    AppendFunction append = nullptr;  // Custom

    ArgRef() : bits(0) {}
};

// Found by argument-dependent lookup only: these hide base's own overloads.
void AppendDisplayString() = delete;
void ToDisplayString() = delete;

template <typename T>
concept HasAppendDisplayString = requires(std::string& out, const T& value, std::string_view format) {
    AppendDisplayString(out, value, format);
};
template <typename T>
concept HasToDisplayString = requires(const T& value) {
    { ToDisplayString(value) } -> std::convertible_to<std::string_view>;
};
template <typename T>
concept HasToStringMember = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string_view>;
};
// Types that print through a customisation point (or an optional's value).
template <typename D>
constexpr bool IsCustomArg =
    !std::is_arithmetic_v<D> && !std::is_same_v<D, std::nullptr_t> && !std::is_same_v<D, const char*> &&
    !std::is_same_v<D, char*> && !std::is_convertible_v<const D&, std::string_view> &&
    (!std::is_enum_v<D> || HasAppendDisplayString<D> || (!HasEnumNames<D> && HasToDisplayString<D>));

void AppendArg(std::string& out, const ArgRef& arg, std::string_view format);
void AppendFormat(std::string& out, std::string_view format, std::span<const ArgRef> args);

template <typename T>
ArgRef MakeArgRef(const T& value);

template <typename T>
void AppendCustom(std::string& out, const void* object, std::string_view format) {
    const T& value = *static_cast<const T*>(object);
    if constexpr (IsOptional<T>::value) {
        if (value.has_value()) AppendArg(out, MakeArgRef(*value), format);
    } else if constexpr (HasAppendDisplayString<T>) {
        AppendDisplayString(out, value, format);
    } else if constexpr (HasToDisplayString<T>) {
        const auto& text = ToDisplayString(value);
        out.append(std::string_view(text));
    } else {
        const auto& text = value.ToString();
        out.append(std::string_view(text));
    }
}

template <typename T>
ArgRef MakeArgRef(const T& value) {
    using D = std::remove_cvref_t<T>;
    ArgRef arg;
    if constexpr (std::is_same_v<D, FormatArg> || std::is_same_v<D, std::vector<FormatArg>>) {
        static_assert(!sizeof(D), "pass a list of FormatArg as the only argument, as a std::vector or std::span");
    } else if constexpr (std::is_same_v<D, bool>) {
        arg.kind = ArgKind::Bool;
        arg.boolean = value;
    } else if constexpr (std::is_same_v<D, char>) {
        arg.kind = ArgKind::Text;
        arg.text = std::string_view(&value, 1);
    } else if constexpr (std::is_same_v<D, char16_t> || std::is_same_v<D, char32_t>) {
        arg.kind = ArgKind::CodePoint;
        arg.codePoint = value;
    } else if constexpr (Integer<D>) {
        arg.kind = std::is_signed_v<D> ? ArgKind::Signed : ArgKind::Unsigned;
        arg.isSigned = std::is_signed_v<D>;
        arg.byteWidth = sizeof(D);
        arg.bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<D>>(value));
    } else if constexpr (std::is_same_v<D, float>) {
        arg.kind = ArgKind::Float;
        arg.single = value;
    } else if constexpr (std::is_floating_point_v<D>) {
        arg.kind = ArgKind::Double;
        arg.real = static_cast<double>(value);
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        // prints nothing
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        if (value != nullptr) {
            arg.kind = ArgKind::Text;
            arg.text = value;
        }
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        arg.kind = ArgKind::Text;
        arg.text = value;
    } else if constexpr (!IsCustomArg<D>) {
        static_assert(std::is_enum_v<D>);
        using U = std::underlying_type_t<D>;
        arg.kind = ArgKind::Enum;
        arg.isSigned = std::is_signed_v<U>;
        arg.byteWidth = sizeof(U);
        arg.bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<U>>(static_cast<U>(value)));
        if constexpr (HasEnumNames<D>) {
            if (const auto name = EnumNamesOf<D>.NameOf(value)) arg.text = *name;
        }
    } else {
        static_assert(
            IsOptional<D>::value || HasAppendDisplayString<D> || HasToDisplayString<D> || HasToStringMember<D>,
            "no text form for this type: give it AppendDisplayString, ToDisplayString or "
            "a ToString() member");
        if constexpr (IsOptional<D>::value) {
            if (!value.has_value()) return arg;
        }
        arg.kind = ArgKind::Custom;
        arg.object = &value;
        arg.append = &AppendCustom<D>;
    }
    return arg;
}

}  // namespace detail

// An argument that owns a copy of its value, for lists built at run time.
class FormatArg {
public:
    FormatArg() = default;

    template <typename T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, FormatArg>) FormatArg(const T& value)
        : ref_(detail::MakeArgRef(value)) {  // implicit, as boxing is
        using D = std::remove_cvref_t<T>;
        if (ref_.kind == detail::ArgKind::Text) {
            text_.assign(ref_.text);
        } else if constexpr (detail::IsCustomArg<D>) {
            if (ref_.kind == detail::ArgKind::Custom) {
                static_assert(std::is_copy_constructible_v<D>, "FormatArg keeps a copy of the value");
                auto copy = std::make_shared<const D>(value);
                ref_.object = copy.get();
                object_ = std::move(copy);
            }
        }
    }

    // What the formatter reads; valid while this argument lives.
    detail::ArgRef Ref() const {
        detail::ArgRef ref = ref_;
        if (ref.kind == detail::ArgKind::Text) ref.text = text_;
        return ref;
    }

private:
    detail::ArgRef ref_;
    std::string text_;
    std::shared_ptr<const void> object_;
};

template <typename... Args>
void AppendFormat(std::string& out, std::string_view format, const Args&... args) {
    const std::array<detail::ArgRef, sizeof...(Args)> refs{detail::MakeArgRef(args)...};
    detail::AppendFormat(out, format, std::span<const detail::ArgRef>(refs.data(), refs.size()));
}

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    std::string out;
    AppendFormat(out, format, args...);
    return out;
}

void AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args);
std::string Format(std::string_view format, std::span<const FormatArg> args);
inline void AppendFormat(std::string& out, std::string_view format, const std::vector<FormatArg>& args) {
    AppendFormat(out, format, std::span<const FormatArg>(args));
}
inline std::string Format(std::string_view format, const std::vector<FormatArg>& args) {
    return Format(format, std::span<const FormatArg>(args));
}

}  // namespace base
