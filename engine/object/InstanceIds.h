#pragma once
// Instance ids are process-wide, as the engine's are: an object takes its id
// in its constructor, before anything could hand it the object system it
// will belong to. Objects made while assets load on this thread (AssetScope)
// count up from 1; all others count down from -1. Ids are never reused.

namespace engine::instance_ids {

int Next();

// While alive, objects made on this thread take asset ids.
class AssetScope {
public:
    AssetScope();
    ~AssetScope();
    AssetScope(const AssetScope&) = delete;
    AssetScope& operator=(const AssetScope&) = delete;
};

}  // namespace engine::instance_ids
