/*
 * Keeps one process-wide stack of spare maps with its counters. The getters pop a spare or make a
 * new map, and the return paths clear a map and push it back, provided the handle passed in is the
 * last one.
 */
#include "framework/ztr/InternalPools.h"

#include <utility>
#include <vector>

namespace Quellix::ZTR {

namespace {

struct Pool {
    std::vector<RecordMap> spares;
    InternalPools::Counts counts;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

RecordMap Pop() {
    // The map returned last is served first; an empty stack gives nullptr, and the getters then
    // make a map.
    Pool& pool = ThePool();
    if (pool.spares.empty()) return nullptr;
    RecordMap map = std::move(pool.spares.back());
    pool.spares.pop_back();
    ++pool.counts.reused;
    return map;
}

}  // namespace

RecordMap InternalPools::GetMap() {
    if (RecordMap map = Pop()) return map;
    ++ThePool().counts.made;
    return RecordMap::Make();
}

RecordMap InternalPools::GetMap(int32_t cap) {
    if (RecordMap map = Pop()) {
        map->EnsureCapacity(cap);
        return map;
    }
    ++ThePool().counts.made;
    return RecordMap::Make(cap);
}

void InternalPools::Return(RecordMap map) {
    // Callers must move their handle in: a copy left behind makes the count 2, and the map is not
    // kept.
    if (!map || map.use_count() != 1) return;
    map->Clear();
    ThePool().spares.push_back(std::move(map));
}

void InternalPools::MaybeReturn(EventMap& map) {
    if (RecordMap* pooled = map.Pooled()) {
        RecordMap taken = std::move(*pooled);
        map.Reset();
        Return(std::move(taken));
    }
}

void InternalPools::ReturnChildren(RecordList& list) {
    static const std::string kCustom = "custom";
    static const std::string kDimensions = "custom_dimensions";
    for (RecordMap& record : list) {
        if (!record) continue;
        for (const std::string* key : {&kCustom, &kDimensions}) {
            std::any inner;
            // The inner maps come out before the record is cleared, or they would be lost to the
            // pool. A record held elsewhere keeps its inner maps.
            if (record.use_count() == 1 && record->Pop(*key, inner)) {
                if (RecordMap* child = std::any_cast<RecordMap>(&inner)) Return(std::move(*child));
            }
        }
        Return(std::move(record));
    }
    list.clear();
}

void InternalPools::TrimExcess() {
    Pool& pool = ThePool();
    pool.spares.clear();
    pool.spares.shrink_to_fit();
}

InternalPools::Counts InternalPools::Counted() {
    Counts counts = ThePool().counts;
    counts.spare = static_cast<int32_t>(ThePool().spares.size());
    return counts;
}

void InternalPools::Reset() {
    TrimExcess();
    ThePool().counts = {};
}

}  // namespace Quellix::ZTR
