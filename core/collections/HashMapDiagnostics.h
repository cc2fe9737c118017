#pragma once
// The hash map's two reports, kept out of the template: a fixed map asked to
// change its size, and a probe walk that saw the whole table.
//
// The resize report goes to a sink: the core log hands its once-only error
// as it loads (core/log/Qonsole.cpp); without one it is an error of the
// engine's log.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "core/collections/ValueTraits.h"
#include "core/text/TypeMembers.h"

namespace Quellix::Ostrel {

using HashMapReportSink = void (*)(std::string_view message);
void SetHashMapReportSink(HashMapReportSink sink);

// "Oh no! A fixed HashMap is trying to change its size! ..." to the sink.
void ReportFixedResize(int32_t oldSize, int32_t newSize);

std::string CollisionMessage(int32_t hash31, int32_t jumps, const std::string& keyText);

// A key's text form for messages.
template <class T>
std::string TextOf(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(value);
    } else if constexpr (detail::HasToString<T>) {
        return value.ToString();
    } else {
        return TypeMembers::NiceName<T>();
    }
}

}  // namespace Quellix::Ostrel
