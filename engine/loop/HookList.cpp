/*
 * Keeps components in buckets sorted by execution order, and stores each one's position in its own
 * hookSlots_ entry, so that removal needs no search within a bucket. During a pass the buckets
 * never grow or shift: additions go to pending_ and removals leave null pointers. Settle then
 * closes the holes and brings the pending components in.
 */
#include "engine/loop/HookList.h"

#include "engine/object/Component.h"

#include <algorithm>

namespace engine {

HookList::Bucket& HookList::BucketFor(int order) {
    auto it =
        std::lower_bound(buckets_.begin(), buckets_.end(), order, [](const Bucket& b, int o) { return b.order < o; });
    if (it == buckets_.end() || it->order != order) it = buckets_.insert(it, Bucket{order, {}, 0});
    return *it;
}

void HookList::Append(Component& component) {
    Bucket& bucket = BucketFor(component.executionOrder_);
    component.hookSlots_[hook_] = static_cast<std::uint32_t>(bucket.items.size());
    bucket.items.push_back(&component);
}

void HookList::Add(Component& component) {
    if (component.hookSlots_[hook_] != Component::kNoSlot) return;
    ++count_;
    if (iterating_) {
        // The top bit marks an index into pending_ rather than a bucket; the third pending
        // component gets 0x80000002.
        component.hookSlots_[hook_] = kPendingBit | static_cast<std::uint32_t>(pending_.size());
        pending_.push_back(&component);
        return;
    }
    Append(component);
}

void HookList::Remove(Component& component) {
    const std::uint32_t slot = component.hookSlots_[hook_];
    if (slot == Component::kNoSlot) return;
    --count_;
    component.hookSlots_[hook_] = Component::kNoSlot;
    if ((slot & kPendingBit) != 0) {
        // Nulled rather than erased, so the indexes held by the other pending components stay
        // valid.
        pending_[slot & ~kPendingBit] = nullptr;
        return;
    }
    // The bucket is found by the current execution order, so that order must not change while the
    // component is listed.
    Bucket& bucket = BucketFor(component.executionOrder_);
    bucket.items[slot] = nullptr;
    // With four items, two holes are left alone (4 > 4 is false), while a third triggers Settle (6
    // > 4).
    ++bucket.holes;
    hasHoles_ = true;
    // Holes are skipped by a pass and filled after it; outside passes only
    // when they make up half of the bucket, so removal stays cheap.
    if (!iterating_ && bucket.holes * 2 > bucket.items.size()) Settle();
}

void HookList::Settle() {
    if (hasHoles_) {
        hasHoles_ = false;
        for (Bucket& bucket : buckets_) {
            if (bucket.holes == 0) continue;
            bucket.holes = 0;
            std::size_t kept = 0;
            for (Component* c : bucket.items) {
                if (c == nullptr) continue;
                c->hookSlots_[hook_] = static_cast<std::uint32_t>(kept);
                // Compacts in place, as kept never passes the read position: A, null, C becomes A,
                // C, and C's slot changes from 2 to 1.
                bucket.items[kept++] = c;
            }
            bucket.items.resize(kept);
        }
    }
    if (!pending_.empty()) {
        for (Component* c : pending_) {
            if (c != nullptr) Append(*c);
        }
        pending_.clear();
    }
}

void HookList::Clear() {
    for (Bucket& bucket : buckets_) {
        for (Component* c : bucket.items) {
            // Without this reset, a later Add would take the component for listed and ignore it.
            if (c != nullptr) c->hookSlots_[hook_] = Component::kNoSlot;
        }
    }
    for (Component* c : pending_) {
        if (c != nullptr) c->hookSlots_[hook_] = Component::kNoSlot;
    }
    buckets_.clear();
    pending_.clear();
    count_ = 0;
    hasHoles_ = false;
}

}  // namespace engine
