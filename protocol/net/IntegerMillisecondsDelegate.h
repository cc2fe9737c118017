#pragma once

#include <cstdint>
#include <functional>

namespace Vornak::Common {

// A clock: signed 32-bit milliseconds. Also the form in which the system's
// wrapping millisecond tick count is handed to the senders' pools.
using IntegerMillisecondsDelegate = std::function<std::int32_t()>;

}  // namespace Vornak::Common
