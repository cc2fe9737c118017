#pragma once
// The process-wide event bus of the framework, one channel per event type
// (main thread). Callbacks run in the order added; one added twice runs
// twice. A notification walks the list as it was when it began, so changes
// made by callbacks apply from the next one. A callback that throws stops
// that notification and reaches the publisher.

#include "framework/Delegate.h"

#include <algorithm>
#include <vector>

namespace Quellix::Observing {

// Base of every bus event.
class Observable {
public:
    virtual ~Observable() = default;
    virtual void Dispose() {}
};

class GlobalObserver {
public:
    template <class T>
    using Callback = Delegate<const T&>;

    template <class T>
    static void AddObserver(Callback<T> callback) {
        Callbacks<T>().push_back(std::move(callback));
    }
    // The last occurrence; nothing when absent.
    template <class T>
    static void RemoveObserver(const Callback<T>& callback) {
        auto& list = Callbacks<T>();
        const auto found = std::find(list.rbegin(), list.rend(), callback);
        if (found != list.rend()) list.erase(std::next(found).base());
    }
    template <class T>
    static void NotifyObservers(const T& observable) {
        const std::vector<Callback<T>> current = Callbacks<T>();
        for (const auto& callback : current) callback(observable);
    }

private:
    template <class T>
    static std::vector<Callback<T>>& Callbacks() {
        static std::vector<Callback<T>> callbacks;
        return callbacks;
    }
};

}  // namespace Quellix::Observing
