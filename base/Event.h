#pragma once
// A multicast event in the manner of C# events and delegates.
//
//   base::Event<int, const std::string&> Changed;
//   const base::EventToken t = Changed.Add([](int, const std::string&) { ... });
//   Changed.Add(this, &Hud::OnChanged);     // has identity: removable as (this, &Hud::OnChanged)
//   Changed.Add(&OnChangedFree);            // has identity: removable as &OnChangedFree
//   Changed(3, "x");                        // or Changed.Invoke(3, "x")
//   Changed.Remove(t);  Changed.Remove(this, &Hud::OnChanged);
//
// Semantics during a call (the invocation list is a snapshot taken when the
// call starts):
//  - subscribers added during the call do not run in that call;
//  - subscribers removed during the call that have not run yet are skipped.
//    This departs from C#, where they would still run: there the collector
//    keeps their target alive, here a subscriber typically unsubscribes in its
//    destructor and calling it afterwards would use a destroyed object. The
//    same holds for Clear() and for destroying the event during its own call;
//  - an exception from a subscriber propagates and the rest do not run.
//
// Identity: a free function, or an (object pointer, member function) pair, has
// identity; removing by identity removes the most recent matching addition,
// as removing a delegate does. Lambdas and other callables are removable only
// by the token Add returns. Removing what is not present does nothing.
//
// Not thread-safe: add, remove and invoke on one thread (the main thread).
// Invoking does not allocate; the list is copied only when it changes while a
// call is running.

#include "base/Exceptions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace base {

// Names one subscription of the event that issued it. Default: no subscription.
class EventToken {
public:
    constexpr EventToken() = default;
    constexpr explicit EventToken(std::uint64_t value) : value_(value) {}
    constexpr std::uint64_t Value() const { return value_; }
    constexpr explicit operator bool() const { return value_ != 0; }
    friend constexpr bool operator==(EventToken, EventToken) = default;

private:
    std::uint64_t value_ = 0;
};

namespace detail {

// What makes two subscriptions "the same delegate": the target object (or
// none), the function or member function, and a tag for its type so that
// equal bytes of unrelated pointer types never match.
struct CallbackIdentity {
    const void* target = nullptr;
    const void* typeTag = nullptr;
    unsigned char method[2 * sizeof(void*)] = {};

    bool operator==(const CallbackIdentity& other) const {
        return target == other.target && typeTag == other.typeTag &&
               std::memcmp(method, other.method, sizeof method) == 0;
    }
};

template <typename Pointer>
inline constexpr char kCallbackTypeTag = 0;

template <typename Pointer>
CallbackIdentity MakeCallbackIdentity(const void* target, Pointer pointer) {
    static_assert(sizeof(Pointer) <= sizeof(CallbackIdentity::method), "function pointer larger than expected");
    CallbackIdentity identity;
    identity.target = target;
    identity.typeTag = &kCallbackTypeTag<Pointer>;
    std::memcpy(identity.method, &pointer, sizeof(Pointer));
    return identity;
}

}  // namespace detail

template <typename... Args>
class Event {
    static_assert((!std::is_rvalue_reference_v<Args> && ...),
                  "event arguments are passed to every subscriber; rvalue references cannot be");

public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    ~Event() { MarkAllRemoved(); }

    // A copy has the same subscribers (and tokens) but is independent of the original.
    Event(const Event& other) : nextToken_(other.nextToken_) { CopyFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            Clear();
            nextToken_ = other.nextToken_;
            CopyFrom(other);
        }
        return *this;
    }
    Event(Event&& other) noexcept : list_(std::move(other.list_)), nextToken_(other.nextToken_) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Clear();
            list_ = std::move(other.list_);
            nextToken_ = other.nextToken_;
        }
        return *this;
    }

    // Any callable taking the arguments; its result, if any, is discarded.
    // Function pointers get identity; other callables only a token.
    template <typename F>
    requires std::is_invocable_v<F&, Args&...> EventToken Add(F&& callback) {
        using Decayed = std::decay_t<F>;
        if constexpr (std::is_pointer_v<Decayed> && std::is_function_v<std::remove_pointer_t<Decayed>>) {
            const Decayed function = callback;
            if (function == nullptr) return {};
            return Insert(Handler([function](Args... args) { function(args...); }),
                          detail::MakeCallbackIdentity(nullptr, function), true);
        } else {
            // An empty std::function subscribes nothing, as adding null does.
            if constexpr (std::is_constructible_v<bool, const Decayed&>) {
                if (!static_cast<bool>(callback)) return {};
            }
            return Insert(Handler(Invoker<Decayed>{std::forward<F>(callback)}), {}, false);
        }
    }

    // A member function on an object the caller keeps alive until it removes
    // the subscription (typically in its destructor).
    template <typename Object, typename Method>
    requires std::is_member_function_pointer_v<Method> && std::is_invocable_v<Method, Object*, Args&...> EventToken
    Add(Object* object, Method method) {
        if (object == nullptr || method == nullptr) {
            throw ArgumentException("Delegate to an instance method cannot have null 'this'.");
        }
        return Insert(Handler([object, method](Args... args) { std::invoke(method, object, args...); }),
                      detail::MakeCallbackIdentity(static_cast<const void*>(object), method), true);
    }

    // Removes the subscription the token names; false if it is not present.
    bool Remove(EventToken token) {
        if (!list_ || !token) return false;
        const List& list = *list_;
        // Tokens grow with each addition and the list keeps addition order.
        const auto found = std::lower_bound(
            list.begin(), list.end(), token.Value(),
            [](const std::shared_ptr<Node>& node, std::uint64_t value) { return node->token < value; });
        if (found == list.end() || (*found)->token != token.Value()) return false;
        const auto lo = static_cast<std::size_t>(found - list.begin());
        EraseAt(lo);
        return true;
    }

    // Removes the most recent addition of this free function.
    template <typename R, typename... P>
    bool Remove(R (*function)(P...)) {
        return RemoveIdentity(detail::MakeCallbackIdentity(nullptr, function));
    }

    // Removes the most recent addition of this (object, member function) pair.
    template <typename Object, typename Method>
    requires std::is_member_function_pointer_v<Method>
    bool Remove(Object* object, Method method) {
        return RemoveIdentity(detail::MakeCallbackIdentity(static_cast<const void*>(object), method));
    }

    void Clear() {
        MarkAllRemoved();
        list_.reset();
    }

    std::size_t Count() const { return list_ ? list_->size() : 0; }
    bool Empty() const { return Count() == 0; }

    // Calls every subscriber in subscription order (see the rules above).
    void Invoke(const Args&... args) const {
        if (!list_) return;
        // The snapshot keeps the list and its nodes alive even if a subscriber
        // changes or destroys this event; nothing below touches `this`.
        const std::shared_ptr<const List> snapshot = list_;
        for (const std::shared_ptr<Node>& node : *snapshot) {
            if (!node->removed) node->handler(args...);
        }
    }
    void operator()(const Args&... args) const { Invoke(args...); }

    // As Invoke, but a subscriber that throws is handed to `onError`, called
    // inside the handler (std::current_exception() is the error), and the
    // subscribers after it still run.
    template <typename OnError>
    void InvokeEach(OnError&& onError, const Args&... args) const {
        if (!list_) return;
        const std::shared_ptr<const List> snapshot = list_;
        for (const std::shared_ptr<Node>& node : *snapshot) {
            if (node->removed) continue;
            try {
                node->handler(args...);
            } catch (...) {
                onError();
            }
        }
    }

private:
    // Calls a stored callable with lvalue arguments and drops its result.
    template <typename F>
    struct Invoker {
        F callable;
        void operator()(Args... args) { std::invoke(callable, args...); }
    };

    struct Node {
        Handler handler;
        detail::CallbackIdentity identity;
        std::uint64_t token = 0;
        bool hasIdentity = false;
        // Set once removed, so that calls already running skip it.
        bool removed = false;
    };
    using List = std::vector<std::shared_ptr<Node>>;

    EventToken Insert(Handler handler, const detail::CallbackIdentity& identity, bool hasIdentity) {
        auto node = std::make_shared<Node>();
        node->handler = std::move(handler);
        node->identity = identity;
        node->hasIdentity = hasIdentity;
        node->token = ++nextToken_;
        Writable().push_back(std::move(node));
        return EventToken(nextToken_);
    }

    bool RemoveIdentity(const detail::CallbackIdentity& identity) {
        if (!list_) return false;
        const List& list = *list_;
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i]->hasIdentity && list[i]->identity == identity) {
                EraseAt(i);
                return true;
            }
        }
        return false;
    }

    void EraseAt(std::size_t index) {
        (*list_)[index]->removed = true;
        List& list = Writable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // The list to change: copied first if a running call holds it.
    List& Writable() {
        if (!list_) {
            list_ = std::make_shared<List>();
        } else if (list_.use_count() > 1) {
            list_ = std::make_shared<List>(*list_);
        }
        return *list_;
    }

    void CopyFrom(const Event& other) {
        if (!other.list_) return;
        auto list = std::make_shared<List>();
        list->reserve(other.list_->size());
        for (const std::shared_ptr<Node>& node : *other.list_) {
            list->push_back(std::make_shared<Node>(*node));
        }
        list_ = std::move(list);
    }

    void MarkAllRemoved() {
        if (!list_) return;
        for (const std::shared_ptr<Node>& node : *list_) node->removed = true;
    }

    std::shared_ptr<List> list_;
    std::uint64_t nextToken_ = 0;
};

}  // namespace base
