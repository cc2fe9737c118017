#pragma once
// The benchmarks' one allocation counter. AllocationCounting.cpp replaces the
// program's operator new and delete with counting ones (linked once into
// each benchmark that counts, see bench/CMakeLists.txt); a counter open on
// the main thread counts what the timed loop allocates there:
//
//   long allocations = 0;
//   {
//       engine::testing::AllocationCounter count;
//       for (auto _ : state) engine.RunFrame(kFrameTime);
//       allocations = count.allocations();
//   }
//   bench::ReportAllocations(state, allocations);
//
// Other threads' allocations (the mixer's, a socket reader's) are not counted.

#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace bench {

// `allocations` made over the timed loop, per iteration, as the counter `name`.
inline void ReportAllocations(benchmark::State& state, long allocations, const char* name = "allocs_per_frame") {
    state.counters[name] = static_cast<double>(allocations) /
                           static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

}  // namespace bench
