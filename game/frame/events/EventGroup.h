#pragma once
// One typed channel of the event bus. Subscribers are (object, member
// function) pairs or free functions taking the sending component (none when
// there is none, or when a deferred event's sender was destroyed before the
// drain) and the payload (nullptr on channels without one):
//
//   EventAggregator::OnLevelUp.Subscribe(this, &Hud::OnLevelUp);      // priority 0
//   EventAggregator::OnLevelUp.Subscribe(this, &Abilities::OnLevelUp, -1);
//   EventAggregator::OnLevelUp.Force(this, IntEventArgs(3));          // deliver now
//   EventAggregator::OnLevelUp.AddToQueue(this, IntEventArgs(3));     // late in this frame
//   EventAggregator::OnLevelUp.Unsubscribe(this, &Hud::OnLevelUp);
//
// Rules:
//  - subscribers run in ascending priority (lower first; among equal
//    priorities in subscription order); subscribing a callback that is
//    there, whatever the priority, does nothing; unsubscribing one that is
//    not there does nothing;
//  - changes made during a delivery apply after it: a subscriber removed
//    by an earlier one still runs in that delivery, one added does not. The
//    removal looks at the current subscribers only, and the re-subscription
//    of one pending removal is refused as a duplicate;
//  - a subscriber that throws is logged (with the subscriber as context when
//    it is an engine object) and the others still run; the channel always
//    leaves its delivering state and applies the pending changes;
//  - a subscriber that is an engine object is skipped once destroyed;
//  - AddToQueue needs a bound aggregator: on a channel never bound it raises
//    the null-reference error; once its aggregator is destroyed the event
//    is dropped, as the aggregator's own queue is.
// Main thread only; no locks.

#include "base/Event.h"
#include "base/Exceptions.h"
#include "engine/log/Debug.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "game/frame/events/BaseEventAggregator.h"
#include "game/frame/events/BaseEventArgs.h"
#include "game/frame/events/EventContainer.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace DravEngine::Events {

template <class T>
class EventGroup final : public IEventForcer {
public:
    static constexpr std::size_t INITIAL_CAPACITY = 50;
    using Handler = std::function<void(engine::Component* sender, const T* e)>;
    using Function = void (*)(engine::Component*, const T*);

    EventGroup() {
        _subscribers.reserve(INITIAL_CAPACITY);
        _subscribersQueue.reserve(INITIAL_CAPACITY);
        _unsubscribersQueue.reserve(INITIAL_CAPACITY);
    }
    EventGroup(const EventGroup&) = delete;
    EventGroup& operator=(const EventGroup&) = delete;

    template <class Object, class Method>
    requires std::is_member_function_pointer_v<Method> &&
        std::is_invocable_v<Method, Object*, engine::Component*, const T*>
    void Subscribe(Object* object, Method method, int priority = 0) {
        Subscribe(MakeSubscriber(object, method, priority));
    }
    void Subscribe(Function function, int priority = 0) { Subscribe(MakeSubscriber(function, priority)); }

    template <class Object, class Method>
    requires std::is_member_function_pointer_v<Method>
    void Unsubscribe(Object* object, Method method) {
        Unsubscribe(base::detail::MakeCallbackIdentity(static_cast<const void*>(object), method));
    }
    void Unsubscribe(Function function) { Unsubscribe(base::detail::MakeCallbackIdentity(nullptr, function)); }

    // Delivers to every subscriber before it returns.
    void Force(engine::Component* sender, const T* e = nullptr) {
        _isPublishing = true;
        // The count is read again before every round: UnsubscribeAll during
        // the delivery (the aggregator destroyed) ends it after the running one.
        for (std::size_t index = 0; index < _subscribersCount && index < _subscribers.size(); ++index) {
            const SubscriberData subscriber = _subscribers[index];  // outlives a clear of the list
            Deliver(subscriber, sender, e);
        }
        _isPublishing = false;
        // Neither call below queues again now that the delivery is over.
        for (std::size_t i = 0; i < _subscribersQueue.size(); ++i) Subscribe(_subscribersQueue[i]);
        for (std::size_t i = 0; i < _unsubscribersQueue.size(); ++i) Unsubscribe(_unsubscribersQueue[i].identity);
        _subscribersQueue.clear();
        _unsubscribersQueue.clear();
        RecalculateCount();
    }
    template <class U>
    requires std::is_base_of_v<T, U>
    void Force(engine::Component* sender, const U& e) { Force(sender, static_cast<const T*>(&e)); }

    // Delivers late in this frame through the bound aggregator.
    void AddToQueue(engine::Component* sender) { Queue(sender, nullptr); }
    template <class U>
    requires std::is_base_of_v<T, std::remove_cvref_t<U>>
    void AddToQueue(engine::Component* sender, U&& e) {
        Queue(sender, std::make_shared<const std::remove_cvref_t<U>>(std::forward<U>(e)));
    }

    // This channel's deferred events go to `aggregator`, which clears the
    // channel when it is destroyed.
    void BindAggregator(BaseEventAggregator& aggregator) {
        _aggregator = engine::Ref<BaseEventAggregator>(aggregator);
        aggregator.AddUnsubscribeCallback([this] { UnsubscribeAll(); });
    }

    // Every subscriber and both pending lists go.
    void UnsubscribeAll() {
        _subscribers.clear();
        _subscribersQueue.clear();
        _unsubscribersQueue.clear();
        RecalculateCount();
    }

    void RecalculateCount() { _subscribersCount = _subscribers.size(); }

    int SubscriberCount() const { return static_cast<int>(_subscribersCount); }
    bool IsPublishing() const { return _isPublishing; }

private:
    struct SubscriberData {
        int priority = 0;
        base::detail::CallbackIdentity identity;
        std::shared_ptr<const Handler> callback;
        // The subscriber when it is an engine object: context of its errors, skipped once destroyed.
        engine::Ref<const engine::Object> owner;
    };

    template <class Object, class Method>
    static SubscriberData MakeSubscriber(Object* object, Method method, int priority) {
        if (object == nullptr || method == nullptr) {
            throw base::ArgumentException("Delegate to an instance method cannot have null 'this'.");
        }
        SubscriberData data;
        data.priority = priority;
        data.identity = base::detail::MakeCallbackIdentity(static_cast<const void*>(object), method);
        data.callback = std::make_shared<const Handler>(
            [object, method](engine::Component* sender, const T* e) { std::invoke(method, object, sender, e); });
        if constexpr (std::is_base_of_v<engine::Object, std::remove_cv_t<Object>>) data.owner = object;
        return data;
    }
    static SubscriberData MakeSubscriber(Function function, int priority) {
        if (function == nullptr) throw base::ArgumentNullException("callback");
        SubscriberData data;
        data.priority = priority;
        data.identity = base::detail::MakeCallbackIdentity(nullptr, function);
        data.callback = std::make_shared<const Handler>(function);
        return data;
    }

    void Subscribe(SubscriberData subscriber) {
        const bool present = std::any_of(_subscribers.begin(), _subscribers.end(),
                                         [&](const SubscriberData& s) { return s.identity == subscriber.identity; });
        if (present) return;
        if (_isPublishing) {
            _subscribersQueue.push_back(std::move(subscriber));
            return;
        }
        // Ascending priority; stable, so equal priorities keep subscription order.
        const auto at = std::upper_bound(_subscribers.begin(), _subscribers.end(), subscriber.priority,
                                         [](int priority, const SubscriberData& s) { return priority < s.priority; });
        _subscribers.insert(at, std::move(subscriber));
        RecalculateCount();
    }

    void Unsubscribe(const base::detail::CallbackIdentity& identity) {
        const auto found = std::find_if(_subscribers.begin(), _subscribers.end(),
                                        [&](const SubscriberData& s) { return s.identity == identity; });
        if (found == _subscribers.end()) return;
        if (_isPublishing) {
            _unsubscribersQueue.push_back(*found);
            return;
        }
        _subscribers.erase(found);
        RecalculateCount();
    }

    static void Deliver(const SubscriberData& subscriber, engine::Component* sender, const T* e) {
        if (subscriber.owner.isSet() && !subscriber.owner) return;
        try {
            (*subscriber.callback)(sender, e);
        } catch (...) {
            engine::Debug::LogException(std::current_exception(), subscriber.owner.get());
        }
    }

    void Queue(engine::Component* sender, std::shared_ptr<const BaseEventArgs> e) {
        if (!_aggregator.isSet()) throw base::NullReferenceException();
        BaseEventAggregator* aggregator = _aggregator.get();
        if (aggregator == nullptr) return;
        aggregator->AddToQueue(
            EventContainer{this, &ForceQueued, engine::Ref<engine::Component>(sender), std::move(e)});
    }

    // Made where a payload is queued, so T is complete there.
    static void ForceQueued(IEventForcer& eventGroup, engine::Component* sender, const BaseEventArgs* e) {
        static_cast<EventGroup&>(eventGroup).Force(sender, static_cast<const T*>(e));
    }

    std::vector<SubscriberData> _subscribers;
    std::vector<SubscriberData> _subscribersQueue;
    std::vector<SubscriberData> _unsubscribersQueue;
    engine::Ref<BaseEventAggregator> _aggregator;
    std::size_t _subscribersCount = 0;
    bool _isPublishing = false;
};

}  // namespace DravEngine::Events
