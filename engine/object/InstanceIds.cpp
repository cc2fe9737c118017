/*
 * Hands out ids from two process-wide atomic counters, chosen by a per-thread depth that nested
 * AssetScopes raise and lower.
 */
#include "engine/object/InstanceIds.h"

#include <atomic>

namespace engine::instance_ids {
namespace {

std::atomic<int> nextAsset{1};
std::atomic<int> nextRuntime{-1};
thread_local int assetDepth = 0;

}  // namespace

int Next() {
    // Relaxed order suffices: the ids need only be distinct.
    return assetDepth > 0 ? nextAsset.fetch_add(1, std::memory_order_relaxed)
                          : nextRuntime.fetch_sub(1, std::memory_order_relaxed);
}

AssetScope::AssetScope() { ++assetDepth; }

AssetScope::~AssetScope() { --assetDepth; }

}  // namespace engine::instance_ids
