#pragma once
// Description texts of enumeration members (the texts the analytics
// vocabulary uses), declared beside the enumeration's names:
//
//   enum class AdReadyState : int32_t { Ready = 0, NoFill = 1 };
//   VORNAK_ENUM_NAMES(AdReadyState, Ready, NoFill)
//   VORNAK_ENUM_DESCRIPTIONS(AdReadyState, {AdReadyState::Ready, "ready"}, {AdReadyState::NoFill, "no_fill"})
//
// A member without a description gives its own text, as the enumeration's
// names (or, without names, its number) print it. The tables are built at
// compile time, so nothing is cached at run time.

#include "base/FieldTable.h"
#include "base/Format.h"

#include <array>
#include <string>
#include <type_traits>

namespace Quellix::Ambit {

template <class E>
concept HasDescriptions = std::is_enum_v<E> && requires {
    QuellixEnumDescriptions(base::TypeTag<E>{});
};

template <class E, std::size_t N>
constexpr auto MakeEnumDescriptions(std::string_view typeName, const std::array<base::EnumName<E>, N>& texts) {
    return base::EnumNameTable<E, N>{typeName, texts};
}

class ObjectDescription {
public:
    template <class T>
    static std::string GetDescription(const T& key) {
        if constexpr (HasDescriptions<T>) {
            static constexpr auto descriptions = QuellixEnumDescriptions(base::TypeTag<T>{});
            if (const auto text = descriptions.NameOf(key)) return std::string(*text);
        }
        return base::Format("{0}", key);
    }
};

}  // namespace Quellix::Ambit

// At namespace scope of the enumeration; entries are {Enum::Member, "text"}.
#define VORNAK_ENUM_DESCRIPTIONS(Enum, ...)                                                                        \
    [[maybe_unused]] inline constexpr auto QuellixEnumDescriptions(::base::TypeTag<Enum>) {                        \
        return ::Quellix::Ambit::MakeEnumDescriptions<Enum>(#Enum,                                                 \
                                                            std::to_array<::base::EnumName<Enum>>({__VA_ARGS__})); \
    }
