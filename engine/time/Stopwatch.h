#pragma once
// The runtime's stopwatch over the engine's clock source (so that it follows
// simulated time in headless runs and tests); without a running engine it
// reads the system's monotonic clock.
//
//   auto watch = engine::Stopwatch::StartNew();
//   ...
//   const std::int64_t ms = watch.ElapsedMilliseconds();

#include "base/TimeSpan.h"

#include <cstdint>

namespace engine {

class Stopwatch {
public:
    // Ticks per second of GetTimestamp and ElapsedTicks.
    static constexpr std::int64_t Frequency = 1'000'000'000;
    static constexpr bool IsHighResolution = true;

    static std::int64_t GetTimestamp();
    static Stopwatch StartNew();

    void Start();
    void Stop();
    void Reset();
    void Restart();
    bool IsRunning() const { return running_; }

    base::TimeSpan Elapsed() const;
    std::int64_t ElapsedMilliseconds() const { return ElapsedTicks() / (Frequency / 1000); }
    // In Frequency units.
    std::int64_t ElapsedTicks() const;

private:
    std::int64_t elapsed_ = 0;  // of the finished runs
    std::int64_t startedAt_ = 0;
    bool running_ = false;
};

}  // namespace engine
