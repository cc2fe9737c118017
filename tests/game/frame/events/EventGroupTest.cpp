// One channel on its own: subscriber order, duplicates, subscription changes
// during a delivery, failing and destroyed subscribers.

#include "game/frame/events/EventArgs.h"
#include "game/frame/events/EventGroup.h"

#include "base/Exceptions.h"
#include "engine/log/LogType.h"
#include "engine/object/GameObject.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using DravEngine::Events::EventGroup;
using engine::Component;
using Vornak::Events::EventArgs::IntEventArgs;

using Channel = EventGroup<IntEventArgs>;
// Kept at file level because the free function below has no object to hold a record. All kinds of
// subscriber write here, which gives one common order.
std::vector<std::string> calls;

// A subscriber with two distinct callbacks and an optional action run on delivery.
struct Listener {
    // The default name is needed by the map in the priority test, which creates a listener before
    // naming it.
    explicit Listener(std::string name = {}) : name(std::move(name)) {}
    std::string name;
    std::function<void()> onCall;
    void OnEvent(Component*, const IntEventArgs* e) {
        // A payload adds its value in brackets, as in a(7); without one the bare name is written.
        calls.push_back(name + (e != nullptr ? "(" + std::to_string(e->value) + ")" : ""));
        if (onCall) onCall();
    }
    void OnOther(Component*, const IntEventArgs*) { calls.push_back(name + ".other"); }
};

void FreeListener(Component*, const IntEventArgs*) { calls.push_back("free"); }

// Force delivers at once, with no queue and no aggregator, so a channel can be tested alone. The
// record is emptied before and moved out after, so a result holds the calls of one delivery.
std::vector<std::string> Deliver(Channel& channel, const IntEventArgs* e = nullptr) {
    calls.clear();
    channel.Force(nullptr, e);
    return std::exchange(calls, {});
}

TEST(EventGroupTest, SubscribersRunInAscendingPriorityEqualOnesInSubscriptionOrder) {
    struct Case {
        std::vector<std::pair<const char*, int>> subscriptions;
        std::vector<std::string> order;
    };
    // The first two rows subscribe the same pair in both orders and expect the same result. In the
    // third, c at -1 comes first, b and d at 0 keep their order of subscription, and a at 5 comes
    // last although it was subscribed first.
    const Case cases[] = {
        {{{"a", 0}, {"b", -1}}, {"b", "a"}},
        {{{"b", -1}, {"a", 0}}, {"b", "a"}},
        {{{"a", 5}, {"b", 0}, {"c", -1}, {"d", 0}}, {"c", "b", "d", "a"}},
        {{{"a", 0}, {"b", 0}, {"c", 0}}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        Channel channel;
        // The channel keeps pointers to the listeners, and the elements of a map do not move when
        // others are added, so those pointers stay valid.
        std::map<std::string, Listener> listeners;
        for (const auto& [name, priority] : c.subscriptions) {
            Listener& listener = listeners[name];
            listener.name = name;
            channel.Subscribe(&listener, &Listener::OnEvent, priority);
        }
        EXPECT_EQ(Deliver(channel), c.order);
    }
}

TEST(EventGroupTest, ASubscribedCallbackIsNotAddedAgainWhateverItsPriority) {
    Channel channel;
    Listener a{"a"}, b{"b"};
    channel.Subscribe(&a, &Listener::OnEvent, 0);
    channel.Subscribe(&b, &Listener::OnEvent, 1);
    channel.Subscribe(&a, &Listener::OnEvent, 5);  // keeps priority 0
    channel.Subscribe(&a, &Listener::OnOther, 2);  // another operation of the same object
    channel.Subscribe(&FreeListener);
    // Ignored too: with -3 the function would run first, but it keeps its place between a and b.
    channel.Subscribe(&FreeListener, -3);
    const IntEventArgs payload(7);
    EXPECT_EQ(Deliver(channel, &payload), (std::vector<std::string>{"a(7)", "free", "b(7)", "a.other"}));
    // Four and not three, because a subscription is identified by object and operation together,
    // and a has two of them.
    EXPECT_EQ(channel.SubscriberCount(), 4);

    channel.Unsubscribe(&a, &Listener::OnEvent);
    channel.Unsubscribe(&a, &Listener::OnEvent);  // not there: nothing
    channel.Unsubscribe(&FreeListener);
    EXPECT_EQ(Deliver(channel), (std::vector<std::string>{"b", "a.other"}));
}

TEST(EventGroupTest, ChangesDuringADeliveryApplyAfterIt) {
    // `first` runs before `x`, `y` and `late` (priority -1) and changes the subscriptions.
    struct Case {
        const char* what;
        std::function<void(Channel&, Listener& x, Listener& late)> change;
        std::vector<std::string> during, after;
    };
    const Case cases[] = {
        {"a subscriber removed by an earlier one still runs",
         [](Channel& ch, Listener& x, Listener&) { ch.Unsubscribe(&x, &Listener::OnEvent); },
         {"first", "x", "y"},
         {"first", "y"}},
        {"a subscriber added during a delivery runs from the next one",
         [](Channel& ch, Listener&, Listener& late) { ch.Subscribe(&late, &Listener::OnEvent); },
         {"first", "x", "y"},
         {"first", "x", "y", "late"}},
        {"a new subscriber added and removed within one delivery stays",
         [](Channel& ch, Listener&, Listener& late) {
             // At this point late is still waiting to be added, so the removal finds no subscriber
             // to take out and the addition goes through.
             ch.Subscribe(&late, &Listener::OnEvent);
             ch.Unsubscribe(&late, &Listener::OnEvent);
         },
         {"first", "x", "y"},
         {"first", "x", "y", "late"}},
        {"a subscriber removed and added again within one delivery is gone",
         [](Channel& ch, Listener& x, Listener&) {
             // The opposite case: x still counts as subscribed until the delivery ends, so adding
             // it again is a duplicate without effect, and the removal stands.
             ch.Unsubscribe(&x, &Listener::OnEvent);
             ch.Subscribe(&x, &Listener::OnEvent);
         },
         {"first", "x", "y"},
         {"first", "y"}},
    };
    for (const Case& c : cases) {
        Channel channel;
        Listener first{"first"}, x{"x"}, y{"y"}, late{"late"};
        bool changed = false;
        first.onCall = [&] {
            // The flag lets the change happen in the first delivery only. Otherwise the second one
            // would change the subscriptions again.
            if (!std::exchange(changed, true)) c.change(channel, x, late);
        };
        channel.Subscribe(&first, &Listener::OnEvent, -1);
        channel.Subscribe(&x, &Listener::OnEvent);
        channel.Subscribe(&y, &Listener::OnEvent);
        EXPECT_EQ(Deliver(channel), c.during) << c.what;
        // Changes are put off while a delivery runs, so the channel must leave that state when the
        // delivery ends.
        EXPECT_FALSE(channel.IsPublishing()) << c.what;
        EXPECT_EQ(Deliver(channel), c.after) << c.what;
    }
}

TEST(EventGroupTest, ClearingTheChannelDuringADeliveryEndsItAfterTheRunningSubscriber) {
    Channel channel;
    Listener a{"a"}, b{"b"};
    // Unlike a single removal, clearing works at once: b is still waiting in this delivery and is
    // not called.
    a.onCall = [&] { channel.UnsubscribeAll(); };
    channel.Subscribe(&a, &Listener::OnEvent);
    channel.Subscribe(&b, &Listener::OnEvent);
    EXPECT_EQ(Deliver(channel), std::vector<std::string>{"a"});
    EXPECT_EQ(channel.SubscriberCount(), 0);
    EXPECT_EQ(Deliver(channel), std::vector<std::string>{});
}

TEST(EventGroupTest, DeferringOnAChannelNoAggregatorBoundIsANullReference) {
    Channel channel;
    // This channel is local and no aggregator has bound it, so there is no queue to defer to.
    // Subscribing and forcing work without one.
    EXPECT_THROW(channel.AddToQueue(nullptr, IntEventArgs(1)), base::NullReferenceException);
}

// An engine object that subscribes; its failures are logged with it as context.
class Subscriber : public Component {
public:
    Channel* channel = nullptr;
    std::function<void()> onCall;
    void OnEvent(Component*, const IntEventArgs*) {
        calls.push_back(name());
        if (onCall) onCall();
    }
};

class EventGroupEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.AddScene("Start", [this](engine::Scene) {
            // The subscribers are stored in the order of creation, so the indices 0 to 2 stand for
            // a, b and c. The engine owns the components; the vector holds plain pointers.
            for (const char* name : {"a", "b", "c"}) {
                Subscriber& s = engine::GameObject::Create(name).AddComponent<Subscriber>();
                s.channel = &channel;
                subscribers.push_back(&s);
            }
        });
        h.Launch();
    }
    engine::testing::HeadlessEngine h;
    Channel channel;
    std::vector<Subscriber*> subscribers;
};

TEST_F(EventGroupEngineTest, AThrowingSubscriberIsLoggedAndDoesNotPoisonTheChannel) {
    Subscriber& a = *subscribers[0];
    Subscriber& b = *subscribers[1];
    Subscriber& c = *subscribers[2];
    Listener late{"late"};
    // Runs before b throws, so a subscription is already pending when the failure occurs, and the
    // delivery has to finish properly for it to take effect.
    a.onCall = [&] { channel.Subscribe(&late, &Listener::OnEvent); };
    b.onCall = [] { throw base::InvalidOperationException("subscriber failed"); };
    channel.Subscribe(&a, &Subscriber::OnEvent);
    channel.Subscribe(&b, &Subscriber::OnEvent);
    channel.Subscribe(&c, &Subscriber::OnEvent);

    EXPECT_EQ(Deliver(channel), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(channel.IsPublishing());
    ASSERT_EQ(h.LoggedMessages(engine::LogType::Exception),
              std::vector<std::string>{"System.InvalidOperationException: subscriber failed"});
    // The log entry names the component whose callback failed, not the channel or the sender.
    EXPECT_EQ(h.logged().back().context.get(), &b);

    // The pending subscription went through; so do later deliveries.
    a.onCall = nullptr;
    b.onCall = nullptr;
    EXPECT_EQ(Deliver(channel), (std::vector<std::string>{"a", "b", "c", "late"}));
}

TEST_F(EventGroupEngineTest, ADestroyedSubscriberIsSkipped) {
    for (Subscriber* s : subscribers) channel.Subscribe(s, &Subscriber::OnEvent);
    bool destroyed = false;
    subscribers[0]->onCall = [this, &destroyed] {
        // Destroys the component alone, not its object. The flag keeps the second delivery, which
        // calls a again, from destroying it twice.
        if (!std::exchange(destroyed, true)) engine::Object::DestroyImmediate(subscribers[1]);
    };
    // A destroyed subscriber is skipped even in the running delivery, whereas one that was merely
    // unsubscribed still gets its call. The second delivery skips it again although nobody
    // unsubscribed it.
    EXPECT_EQ(Deliver(channel), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Deliver(channel), (std::vector<std::string>{"a", "c"}));
    channel.UnsubscribeAll();
}

}  // namespace
