#pragma once
// A pool of reusable elements that only grows. An element is free when it
// says it is not in use; the pool never activates an element itself.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "protocol/net/Pool/IPoolable.h"

namespace Vornak::Common::Pool {

template <class T>
requires std::derived_from<T, IPoolable>
class GeneralPool {
public:
    using ElementCreationDelegate = std::function<std::unique_ptr<T>()>;

    // Makes no element yet.
    GeneralPool(ElementCreationDelegate elementCreationDelegate, std::int32_t startAmount, std::int32_t overflowAmount)
        : _elementCreationDelegate(std::move(elementCreationDelegate)),
          _startAmount(startAmount),
          _overflowAmount(overflowAmount) {}
    virtual ~GeneralPool() = default;

    // The free element with the lowest index (the caller activates it). When
    // none is free: with createIfNotExists, overflowAmount new elements are
    // made and the last is returned; without it, null. A pool that adds no
    // elements refuses rather than hand out one that is in use.
    virtual T* GetFreeObject(bool createIfNotExists) {
        for (const std::unique_ptr<T>& element : _poolList) {
            if (!element->IsInUse()) return element.get();
        }
        if (!createIfNotExists) return nullptr;
        if (_overflowAmount <= 0) {
            throw base::InvalidOperationException("The pool has no free element and is made to add none.");
        }
        CreateAdditionalElements();
        return _poolList.back().get();
    }

    // Starts an empty list and makes startAmount elements.
    virtual void CreateImmediately() {
        _poolList.clear();
        _objectsLoaded = 0;
        for (std::int32_t i = 0; i < _startAmount; ++i) CreateNewElement();
    }

    virtual void CreateNewElement() {
        _poolList.push_back(_elementCreationDelegate());
        ++_objectsLoaded;
    }

    virtual void CreateAdditionalElements() {
        for (std::int32_t i = 0; i < _overflowAmount; ++i) CreateNewElement();
    }

    std::int32_t GetPoolSize() const { return _objectsLoaded; }
    // Elements in creation order.
    T& At(std::size_t index) const { return *_poolList.at(index); }

private:
    ElementCreationDelegate _elementCreationDelegate;
    std::vector<std::unique_ptr<T>> _poolList;
    std::int32_t _objectsLoaded = 0;
    std::int32_t _startAmount;
    std::int32_t _overflowAmount;
};

}  // namespace Vornak::Common::Pool
