#pragma once
// A set of engine log types: bit n stands for log type n.

#include <cstdint>

#include "base/EnumFlags.h"
#include "engine/log/LogType.h"

namespace Quellix::Ostrel {

enum class LogTypeFlags : int32_t {
    None = 0,
    Error = 1,
    Assert = 2,
    Warning = 4,
    Log = 8,
    Exception = 16,
};

VORNAK_FLAG_OPERATORS(LogTypeFlags)
constexpr bool HasLogType(LogTypeFlags set, engine::LogType type) {
    const auto bit = static_cast<uint32_t>(type);
    return bit < 32 && ((static_cast<uint32_t>(set) >> bit) & 1u) != 0;
}

}  // namespace Quellix::Ostrel
