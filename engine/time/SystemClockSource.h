#pragma once

#include "engine/time/ClockSource.h"

namespace engine {

// The system's clocks: the monotonic clock and the wall clock.
class SystemClockSource final : public ClockSource {
public:
    std::int64_t MonotonicNanoseconds() override;
    std::int64_t UtcTicks() override;
};

}  // namespace engine
