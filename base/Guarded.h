#pragma once
// A value that threads share, behind its own lock: read as a copy (Get),
// replaced (Set, Exchange), or changed or read in place by a function that
// runs with the lock held (Update, Read), so every access is whole. A
// process-wide one is a function-local static:
//
//   base::Guarded<Settings>& Defaults() {
//       static base::Guarded<Settings> settings;
//       return settings;
//   }
//
// The functions given to Update and Read must not reach the same value
// again (the lock is not recursive).

#include <mutex>
#include <utility>

namespace base {

template <class T>
class Guarded {
public:
    Guarded() = default;
    explicit Guarded(T value) : value_(std::move(value)) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    T Get() const {
        const std::lock_guard guard(lock_);
        return value_;
    }
    void Set(T value) {
        const std::lock_guard guard(lock_);
        value_ = std::move(value);
    }
    // The value it held; it goes (is destroyed) outside the lock.
    T Exchange(T value) {
        const std::lock_guard guard(lock_);
        return std::exchange(value_, std::move(value));
    }
    // change(T&); its result is returned.
    template <class F>
    decltype(auto) Update(F&& change) {
        const std::lock_guard guard(lock_);
        return std::forward<F>(change)(value_);
    }
    // read(const T&); its result is returned.
    template <class F>
    decltype(auto) Read(F&& read) const {
        const std::lock_guard guard(lock_);
        return std::forward<F>(read)(std::as_const(value_));
    }

private:
    mutable std::mutex lock_;
    T value_{};
};

}  // namespace base
