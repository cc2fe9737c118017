// HashMap against std::unordered_map and absl::flat_hash_map: insert, find hit,
// find miss, erase and iterate, with 64-bit integer and string keys, at 100,
// 10,000 and 1,000,000 entries. Maps for the read-only cases are built once per
// container and size and shared, which keeps the 1,000,000-entry setup cheap.

#include <benchmark/benchmark.h>

#include <absl/container/flat_hash_map.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/collections/HashMap.h"

namespace {

using Quellix::Ostrel::HashMap;

constexpr int64_t kSizes[] = {100, 10000, 1000000};

// A bijection on 64-bit values (the SplitMix64 finalizer): distinct inputs
// give distinct, well-spread keys, so no key set needs deduplicating.
uint64_t Mix64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Lookups run in another order than insertion, so that no container gains
// from allocating its nodes in lookup order.
template <class K>
struct KeySets {
    std::vector<K> present;  // in insertion order
    std::vector<K> lookups;  // the present keys, reshuffled
    std::vector<K> absent;
};

// Key number i, for i >= 1: never 0 (the none key of integer maps).
template <class K>
K MakeKey(uint64_t i) {
    if constexpr (std::is_same_v<K, int64_t>) {
        return static_cast<int64_t>(Mix64(i));
    } else {
        // Odd multiplication is a bijection modulo 2^40: at most 14 characters.
        std::string key(1, 'u');
        key += std::to_string((i * 0x9E3779B97F4A7C15ULL) & ((uint64_t{1} << 40) - 1));
        return key;
    }
}

template <class K>
const KeySets<K>& Keys(int64_t n) {
    static std::map<int64_t, KeySets<K>> cache;
    auto it = cache.find(n);
    if (it != cache.end()) return it->second;
    KeySets<K> sets;
    // Numbers 1..n are present, n+1..2n absent.
    const auto count = static_cast<uint64_t>(n);
    for (uint64_t i = 1; i <= count; ++i) sets.present.push_back(MakeKey<K>(i));
    for (uint64_t i = count + 1; i <= 2 * count; ++i) sets.absent.push_back(MakeKey<K>(i));
    sets.lookups = sets.present;
    std::shuffle(sets.lookups.begin(), sets.lookups.end(), std::mt19937_64(count));
    return cache.emplace(n, std::move(sets)).first->second;
}

// One interface over the three containers.
template <class K>
struct Ours {
    HashMap<K, int64_t> map;
    void Insert(const K& k, int64_t v) { map.Set(k, v); }
    const int64_t* Find(const K& k) const { return map.FindPtr(k); }
    bool Erase(const K& k) { return map.Unmap(k); }
    int64_t Sum() {
        int64_t sum = 0;
        for (auto [k, v] : map) sum += v;
        return sum;
    }
};

// std::unordered_map and absl::flat_hash_map share one interface.
template <class MapType>
struct StdLike {
    MapType map;
    void Insert(const typename MapType::key_type& k, int64_t v) { map[k] = v; }
    const int64_t* Find(const typename MapType::key_type& k) const {
        const auto it = map.find(k);
        return it == map.end() ? nullptr : &it->second;
    }
    bool Erase(const typename MapType::key_type& k) { return map.erase(k) == 1; }
    int64_t Sum() const {
        int64_t sum = 0;
        for (const auto& [k, v] : map) sum += v;
        return sum;
    }
};
template <class K>
using StdUnordered = StdLike<std::unordered_map<K, int64_t>>;
template <class K>
using AbslFlat = StdLike<absl::flat_hash_map<K, int64_t>>;

template <class Map, class K>
std::unique_ptr<Map> Build(int64_t n) {
    auto m = std::make_unique<Map>();
    const auto& keys = Keys<K>(n).present;
    for (size_t i = 0; i < keys.size(); ++i) m->Insert(keys[i], static_cast<int64_t>(i));
    return m;
}

// Built maps of one container at a time, shared by its read-only benchmarks.
template <class Map, class K>
Map& Shared(int64_t n) {
    static std::type_index owner = typeid(void);
    static std::map<int64_t, std::shared_ptr<void>> built;
    if (owner != typeid(Map)) {
        built.clear();
        owner = typeid(Map);
    }
    auto& slot = built[n];
    if (!slot) slot = std::shared_ptr<Map>(Build<Map, K>(n));
    return *static_cast<Map*>(slot.get());
}

template <class Map, class K>
void BM_Insert(benchmark::State& state) {
    const auto& keys = Keys<K>(state.range(0)).present;
    for (auto _ : state) {
        Map m;
        for (size_t i = 0; i < keys.size(); ++i) m.Insert(keys[i], static_cast<int64_t>(i));
        benchmark::DoNotOptimize(m.Find(keys[0]));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

template <class Map, class K>
void BM_FindHit(benchmark::State& state) {
    const auto& keys = Keys<K>(state.range(0)).lookups;
    const Map& m = Shared<Map, K>(state.range(0));
    for (auto _ : state) {
        for (const K& k : keys) benchmark::DoNotOptimize(m.Find(k));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

template <class Map, class K>
void BM_FindMiss(benchmark::State& state) {
    const auto& keys = Keys<K>(state.range(0)).absent;
    const Map& m = Shared<Map, K>(state.range(0));
    for (auto _ : state) {
        for (const K& k : keys) benchmark::DoNotOptimize(m.Find(k));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

template <class Map, class K>
void BM_Iterate(benchmark::State& state) {
    Map& m = Shared<Map, K>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(m.Sum());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class Map, class K>
void BM_Erase(benchmark::State& state) {
    const auto& keys = Keys<K>(state.range(0)).lookups;
    const Map& full = Shared<Map, K>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Map m = full;
        state.ResumeTiming();
        for (const K& k : keys) benchmark::DoNotOptimize(m.Erase(k));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (const int64_t n : kSizes) b->Arg(n);
}

// Per container: the read-only cases and erase share one set of built maps.
#define VORNAK_HASHMAP_BENCHES(Container, Key)                          \
    BENCHMARK_TEMPLATE(BM_FindHit, Container<Key>, Key)->Apply(Sizes);  \
    BENCHMARK_TEMPLATE(BM_FindMiss, Container<Key>, Key)->Apply(Sizes); \
    BENCHMARK_TEMPLATE(BM_Iterate, Container<Key>, Key)->Apply(Sizes);  \
    BENCHMARK_TEMPLATE(BM_Erase, Container<Key>, Key)->Apply(Sizes);    \
    BENCHMARK_TEMPLATE(BM_Insert, Container<Key>, Key)->Apply(Sizes);

using String = std::string;
VORNAK_HASHMAP_BENCHES(Ours, int64_t)
VORNAK_HASHMAP_BENCHES(StdUnordered, int64_t)
VORNAK_HASHMAP_BENCHES(AbslFlat, int64_t)
VORNAK_HASHMAP_BENCHES(Ours, String)
VORNAK_HASHMAP_BENCHES(StdUnordered, String)
VORNAK_HASHMAP_BENCHES(AbslFlat, String)

}  // namespace

BENCHMARK_MAIN();
