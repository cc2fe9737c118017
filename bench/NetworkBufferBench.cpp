// The snapshot buffer of a replica against a sorted std::vector doing the same
// work: inserting a stream of creature states (every tenth one late) into a
// full buffer of 50, and looking up the pair for a render time 100 ms behind
// the newest state. The vector reserves its room once, inserts at the upper
// bound of the stamp, drops its front past 50 and finds the pair by binary
// search; both hold the same NBData values.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/net/collections/NetworkBuffer.h"
#include "protocol/records/NetworkTransformData.h"

namespace {

using DravEngine::Network::Collections::NBData;
using DravEngine::Network::Collections::NetworkBuffer;
using Vornak::Common::Input::NetworkTransformData;

constexpr std::int32_t kLength = 50;
constexpr std::int32_t kPeriod = 100;

// A state every 100 ms; every tenth arrives 250 ms late.
std::int32_t StampOf(std::int64_t i) {
    const auto stamp = static_cast<std::int32_t>(i * kPeriod);
    return i % 10 == 9 ? stamp - 250 : stamp;
}

class SortedVector {
public:
    SortedVector() { _states.reserve(kLength + 1); }

    void Insert(const NetworkTransformData& data, std::int32_t stamp) {
        const auto at =
            std::upper_bound(_states.begin(), _states.end(), stamp,
                             [](std::int32_t t, const NBData<NetworkTransformData>& s) { return t < *s.time; });
        _states.insert(at, NBData<NetworkTransformData>{data, stamp, ++_prevID, false, false});
        if (_states.size() > static_cast<std::size_t>(kLength)) _states.erase(_states.begin());
    }

    bool Lookup(std::int32_t currTime, std::int32_t lastID, NBData<NetworkTransformData>& from,
                NBData<NetworkTransformData>& to) const {
        auto after =
            std::upper_bound(_states.begin(), _states.end(), currTime,
                             [](std::int32_t t, const NBData<NetworkTransformData>& s) { return t < *s.time; });
        if (after == _states.begin()) return false;
        auto started = after - 1;
        if (after == _states.end()) {
            if (started->id != lastID) {
                from = to = *started;
                return true;
            }
            if (started == _states.begin()) return false;
            from = *(started - 1);
            to = *started;
            return true;
        }
        from = *started;
        to = *after;
        return true;
    }

private:
    std::vector<NBData<NetworkTransformData>> _states;
    std::int32_t _prevID = -1;
};

const NetworkTransformData& Record() {
    static const NetworkTransformData record({1.0f, 2.0f}, 90.0f, 3.0f, 100, 1.0f, {}, {}, false);
    return record;
}

void BM_Insert_NetworkBuffer(benchmark::State& state) {
    NetworkBuffer<NetworkTransformData> buffer(kLength);
    std::int64_t i = 0;
    for (; i < kLength; ++i) buffer.Insert(Record(), StampOf(i), false, false);
    for (auto _ : state) {
        buffer.Insert(Record(), StampOf(i++), false, false);
        benchmark::ClobberMemory();
    }
}

void BM_Insert_SortedVector(benchmark::State& state) {
    SortedVector buffer;
    std::int64_t i = 0;
    for (; i < kLength; ++i) buffer.Insert(Record(), StampOf(i));
    for (auto _ : state) {
        buffer.Insert(Record(), StampOf(i++));
        benchmark::ClobberMemory();
    }
}

// The render time walks through the newest states, as a replica's does frame by frame.
void BM_Lookup_NetworkBuffer(benchmark::State& state) {
    NetworkBuffer<NetworkTransformData> buffer(kLength);
    for (std::int64_t i = 0; i < kLength; ++i) buffer.Insert(Record(), StampOf(i), false, false);
    const std::int32_t newest = StampOf(kLength - 2);
    NBData<NetworkTransformData> from, to;
    bool outOfStates = false;
    std::int32_t frame = 0;
    for (auto _ : state) {
        buffer.GetCurrentInterpolationStates(newest - 100 + frame, -1, from, to, outOfStates);
        frame = (frame + 16) % 100;
        benchmark::DoNotOptimize(from);
        benchmark::DoNotOptimize(to);
    }
}

void BM_Lookup_SortedVector(benchmark::State& state) {
    SortedVector buffer;
    for (std::int64_t i = 0; i < kLength; ++i) buffer.Insert(Record(), StampOf(i));
    const std::int32_t newest = StampOf(kLength - 2);
    NBData<NetworkTransformData> from, to;
    std::int32_t frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buffer.Lookup(newest - 100 + frame, -1, from, to));
        frame = (frame + 16) % 100;
        benchmark::DoNotOptimize(from);
        benchmark::DoNotOptimize(to);
    }
}

}  // namespace

BENCHMARK(BM_Insert_NetworkBuffer);
BENCHMARK(BM_Insert_SortedVector);
BENCHMARK(BM_Lookup_NetworkBuffer);
BENCHMARK(BM_Lookup_SortedVector);

BENCHMARK_MAIN();
