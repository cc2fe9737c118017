#pragma once
// A pool of reusable elements of T (a handle: a Ref, a shared or unique
// pointer, a small value). `Get` takes an inactive element or makes one with
// the create action; `Release` hands it back, and keeps it unless `maxSize`
// elements are already kept, in which case the destroy action ends it.
//
//   ObjectPool<Ref<Bullet>> pool(MakeBullet, Show, Hide, DestroyBullet);
//   Ref<Bullet> bullet = pool.Get();
//   pool.Release(bullet);
//
// With `collectionCheck` a release of an element that the pool already holds
// is refused (for T that can be compared).

#include <algorithm>
#include <concepts>
#include <functional>
#include <utility>
#include <vector>

#include "base/Exceptions.h"

namespace engine {

template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    explicit ObjectPool(std::function<T()> createFunc, Action actionOnGet = {}, Action actionOnRelease = {},
                        Action actionOnDestroy = {}, bool collectionCheck = true, int defaultCapacity = 10,
                        int maxSize = 10000)
        : create_(std::move(createFunc)),
          onGet_(std::move(actionOnGet)),
          onRelease_(std::move(actionOnRelease)),
          onDestroy_(std::move(actionOnDestroy)),
          collectionCheck_(collectionCheck),
          maxSize_(maxSize) {
        if (!create_) throw base::ArgumentNullException("createFunc");
        if (maxSize <= 0) throw base::ArgumentException("Max Size must be greater than 0", "maxSize");
        inactive_.reserve(static_cast<std::size_t>(std::max(defaultCapacity, 0)));
    }
    ~ObjectPool() { Clear(); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    int CountAll() const { return countAll_; }
    int CountInactive() const { return static_cast<int>(inactive_.size()); }
    int CountActive() const { return countAll_ - CountInactive(); }

    T Get() {
        T element = [&] {
            if (inactive_.empty()) {
                T made = create_();
                ++countAll_;
                return made;
            }
            T kept = std::move(inactive_.back());
            inactive_.pop_back();
            return kept;
        }();
        if (onGet_) onGet_(element);
        return element;
    }

    void Release(T element) {
        if constexpr (std::equality_comparable<T>) {
            if (collectionCheck_ && std::find(inactive_.begin(), inactive_.end(), element) != inactive_.end()) {
                throw base::InvalidOperationException(
                    "Trying to release an object that has already been released to the pool.");
            }
        }
        if (onRelease_) onRelease_(element);
        if (CountInactive() < maxSize_) {
            inactive_.push_back(std::move(element));
            return;
        }
        --countAll_;
        if (onDestroy_) onDestroy_(element);
    }

    // Destroys the kept elements; the ones handed out are no longer counted.
    void Clear() {
        std::vector<T> kept = std::move(inactive_);
        inactive_.clear();
        countAll_ = 0;
        if (onDestroy_) {
            for (T& element : kept) onDestroy_(element);
        }
    }

private:
    std::function<T()> create_;
    Action onGet_, onRelease_, onDestroy_;
    bool collectionCheck_;
    int maxSize_;
    int countAll_ = 0;
    std::vector<T> inactive_;
};

}  // namespace engine
