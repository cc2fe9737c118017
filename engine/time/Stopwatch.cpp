/*
 * Measures elapsed nanoseconds as the sum of the finished runs plus the run in progress. Start on
 * a running watch and Stop on a stopped one do nothing, so repeated calls neither restart a run
 * nor count it twice.
 */
#include "engine/time/Stopwatch.h"

#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"
#include "engine/time/SystemClockSource.h"

namespace engine {

std::int64_t Stopwatch::GetTimestamp() {
    if (Engine* engine = Engine::TryCurrent()) return engine->clock().StopwatchTimestamp();
    return SystemClockSource().MonotonicNanoseconds();
}

Stopwatch Stopwatch::StartNew() {
    Stopwatch watch;
    watch.Start();
    return watch;
}

void Stopwatch::Start() {
    if (running_) return;
    startedAt_ = GetTimestamp();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    elapsed_ += GetTimestamp() - startedAt_;
    running_ = false;
}

// A run in progress is dropped, not added, and the watch stays stopped until the next Start.
void Stopwatch::Reset() {
    elapsed_ = 0;
    running_ = false;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

std::int64_t Stopwatch::ElapsedTicks() const { return elapsed_ + (running_ ? GetTimestamp() - startedAt_ : 0); }

// Division cuts off the remainder: 250 ns give 2 ticks.
base::TimeSpan Stopwatch::Elapsed() const {
    // TimeSpan ticks are 100 ns.
    return base::TimeSpan(ElapsedTicks() / (Frequency / 10'000'000));
}

}  // namespace engine
