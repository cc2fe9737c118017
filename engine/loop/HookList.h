#pragma once
// The components that override one per-frame hook, in ascending execution
// order and then in the order they were added. Built for a cheap pass:
// a pass visits plain pointers; removal during a pass leaves a hole (filled
// at the end of the pass); additions during a pass join after it, so a
// component enabled in a pass is first called in the next one.

#include "engine/object/Hooks.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class HookList {
public:
    explicit HookList(ListedHook hook) : hook_(static_cast<int>(hook)) {}

    void Add(Component& component);
    // Nothing when it is not listed.
    void Remove(Component& component);
    std::size_t size() const { return count_; }

    template <class Visit>
    void ForEach(Visit&& visit) {
        // An empty list, with nothing to settle, costs one test a pass.
        if (count_ == 0 && !hasHoles_ && pending_.empty()) return;
        iterating_ = true;
        for (Bucket& bucket : buckets_) {
            Component* const* items = bucket.items.data();
            const std::size_t n = bucket.items.size();
            for (std::size_t i = 0; i < n; ++i) {
                if (Component* c = items[i]) visit(*c);
            }
        }
        iterating_ = false;
        Settle();
    }

    void Clear();

private:
    struct Bucket {
        int order;
        std::vector<Component*> items;
        std::size_t holes = 0;
    };

    static constexpr std::uint32_t kPendingBit = 0x80000000u;

    Bucket& BucketFor(int order);
    void Append(Component& component);
    void Settle();

    const int hook_;
    std::vector<Bucket> buckets_;  // ascending order
    std::vector<Component*> pending_;
    std::size_t count_ = 0;
    bool iterating_ = false;
    bool hasHoles_ = false;
};

}  // namespace engine
