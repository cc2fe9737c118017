#pragma once
// A callback with identity, as a delegate has: copies are the same callback,
// so it can be found again to skip a duplicate or to be removed.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Quellix {

template <class... Args>
class Delegate {
public:
    template <class F>
    requires std::is_invocable_v<F&, Args...> &&
        (!std::is_same_v<std::decay_t<F>, Delegate>)Delegate(F&& f)  // NOLINT: a lambda converts as a method group does
        : fn_(std::make_shared<const std::function<void(Args...)>>(std::forward<F>(f))) {}

    void operator()(Args... args) const { (*fn_)(std::forward<Args>(args)...); }
    bool operator==(const Delegate& other) const { return fn_ == other.fn_; }

private:
    std::shared_ptr<const std::function<void(Args...)>> fn_;
};

}  // namespace Quellix
