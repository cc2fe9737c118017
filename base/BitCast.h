#pragma once
// std::bit_cast for the page build, whose C++ library lacks it.

#include <cstring>
#include <type_traits>

namespace base {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>) To
    BitCast(const From& from)
noexcept {
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace base
