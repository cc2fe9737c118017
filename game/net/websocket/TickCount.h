#pragma once
// Spans on the engine's millisecond tick count, a signed 32-bit count that
// wraps: the span is the difference modulo 2^32, right across the wrap for
// spans under 2^31 ms.

#include <cstdint>

namespace DWebSockets {

inline std::int32_t TicksBetween(std::int32_t start, std::int32_t now) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(start));
}

}  // namespace DWebSockets
