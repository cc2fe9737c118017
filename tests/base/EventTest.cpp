/*
 * Exercises base::Event as a list of subscribers called in the order they were added. A
 * subscription ends through its token or, for member and free functions, by naming the same target
 * again. Many subscribers append tagged strings to a log owned by the test, so one comparison
 * covers order, arguments and skipped calls. Several tests change the event from inside a call:
 * additions wait for the next call, while removal, clearing and destruction take effect at once.
 * The others cover exceptions, argument passing and copies.
 */
#include "base/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// "<prefix><value>". (Spelled out: g++ 12 at -O3 warns falsely on a short
// literal + std::to_string.)
std::string Tag(std::string_view prefix, int value) { return std::string(prefix).append(std::to_string(value)); }

// Records calls as "<name>:<value>" so that order and arguments are both checked.
struct Recorder {
    std::vector<std::string> calls;
    std::string name;

    void OnValue(int value) { calls.push_back(name + Tag(":", value)); }
    // Can be const because it writes through the log pointer and leaves the object's own members
    // alone.
    void OnValueConst(int value) const { log->push_back(name + Tag("c:", value)); }
    // Points to this object's own calls by default. A copied Recorder would still point into the
    // source, so tests sharing one log set the pointer themselves.
    std::vector<std::string>* log = &calls;
};

// Free functions capture nothing, so they find the log here. It must be set before they run, and
// the test resets it because the vector is local.
std::vector<std::string>* freeLog = nullptr;
void FreeHandler(int value) { freeLog->push_back(Tag("free:", value)); }
void OtherFreeHandler(int value) { freeLog->push_back(Tag("other:", value)); }

TEST(Event, CallsSubscribersInOrderAndRemovesByToken) {
    base::Event<int> event;
    std::vector<std::string> calls;
    const base::EventToken a = event.Add([&](int v) { calls.push_back(Tag("a", v)); });
    const base::EventToken b = event.Add([&](int v) { calls.push_back(Tag("b", v)); });
    event.Add([&](int v) { calls.push_back(Tag("c", v)); });
    EXPECT_NE(a, b);
    EXPECT_EQ(event.Count(), 3u);

    event(1);
    EXPECT_TRUE(event.Remove(b));
    EXPECT_FALSE(event.Remove(b));                      // already gone
    EXPECT_FALSE(event.Remove(base::EventToken{}));     // no subscription
    EXPECT_FALSE(event.Remove(base::EventToken{999}));  // never issued
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));

    event.Clear();
    EXPECT_TRUE(event.Empty());
    event(3);
    // The size is unchanged, so the call after Clear reached nobody.
    EXPECT_EQ(calls.size(), 5u);
}

TEST(Event, EmptyCallablesSubscribeNothing) {
    base::Event<int> event;
    // An empty function yields a token that tests false, and nothing is stored that a later call
    // could trip over.
    EXPECT_FALSE(event.Add(std::function<void(int)>{}));
    void (*none)(int) = nullptr;
    EXPECT_FALSE(event.Add(none));
    EXPECT_TRUE(event.Empty());
    Recorder* noObject = nullptr;
    // A null object with a real method is an error, unlike an empty callable.
    EXPECT_THROW(event.Add(noObject, &Recorder::OnValue), base::ArgumentException);
    event(1);  // nothing to call
}

TEST(Event, RemovalByIdentityTakesTheMostRecentAddition) {
    base::Event<int> event;
    std::vector<std::string> log;
    Recorder r{{}, "r", nullptr};
    r.log = &log;
    Recorder s{{}, "s", nullptr};
    s.log = &log;
    // r.OnValueConst added twice around s; removing it once removes the second.
    event.Add(&r, &Recorder::OnValueConst);
    event.Add(&s, &Recorder::OnValueConst);
    event.Add(&r, &Recorder::OnValueConst);
    event(1);
    EXPECT_TRUE(event.Remove(&r, &Recorder::OnValueConst));
    event(2);
    // The second call has r before s, so the later r was removed; taking the first would have left
    // "sc:2" ahead of "rc:2".
    EXPECT_EQ(log, (std::vector<std::string>{"rc:1", "sc:1", "rc:1", "rc:2", "sc:2"}));

    // Same object, other method; same method, other object: neither matches.
    EXPECT_FALSE(event.Remove(&r, &Recorder::OnValue));
    Recorder t;
    EXPECT_FALSE(event.Remove(&t, &Recorder::OnValueConst));
    EXPECT_TRUE(event.Remove(&r, &Recorder::OnValueConst));
    EXPECT_FALSE(event.Remove(&r, &Recorder::OnValueConst));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, FreeFunctionsHaveIdentityLambdasDoNot) {
    std::vector<std::string> log;
    freeLog = &log;
    base::Event<int> event;
    event.Add(&FreeHandler);
    // A function name decays to its address, so adding or removing with or without the ampersand
    // names the same target.
    event.Add(OtherFreeHandler);
    event.Add(FreeHandler);
    const base::EventToken lambda = event.Add([&](int v) { log.push_back(Tag("l:", v)); });
    EXPECT_TRUE(event.Remove(&FreeHandler));
    event(1);
    EXPECT_EQ(log, (std::vector<std::string>{"free:1", "other:1", "l:1"}));
    EXPECT_TRUE(event.Remove(FreeHandler));
    EXPECT_FALSE(event.Remove(FreeHandler));
    // The lambda has no identity to search by, so its token is the way to remove it alone.
    EXPECT_TRUE(event.Remove(lambda));
    EXPECT_EQ(event.Count(), 1u);
    freeLog = nullptr;
}

TEST(Event, MemberFunctionsOfABaseClassThroughADerivedObject) {
    struct Base {
        int hits = 0;
        virtual ~Base() = default;
        virtual void Hit() { ++hits; }
    };
    struct Derived : Base {
        void Hit() override { hits += 10; }
    };
    Derived d;
    base::Event<> event;
    event.Add(&d, &Base::Hit);  // virtual dispatch, as a delegate to a virtual method
    event();
    EXPECT_EQ(d.hits, 10);
    Base* asBase = &d;
    // Added through a Derived pointer and removed through a Base pointer: both name the same
    // object and method, so they must match.
    EXPECT_TRUE(event.Remove(asBase, &Base::Hit));
    EXPECT_TRUE(event.Empty());
}

TEST(Event, AdditionsDuringACallRunFromTheNextCall) {
    base::Event<> event;
    std::vector<std::string> calls;
    event.Add([&] {
        calls.push_back("a");
        event.Add([&] { calls.push_back("added"); });
    });
    event.Add([&] { calls.push_back("b"); });
    event();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    event();  // the second addition, made now, waits for the third call
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "added"}));
    // Two subscribers at the start plus one added by each of the two calls.
    EXPECT_EQ(event.Count(), 4u);
}

TEST(Event, RemovalsDuringACallSkipSubscribersThatHaveNotRun) {
    base::Event<> event;
    std::vector<std::string> calls;
    // The tokens are declared first because the lambda captures them by reference; later is filled
    // in before the event is called.
    base::EventToken self;
    base::EventToken later;
    base::EventToken earlier = event.Add([&] { calls.push_back("earlier"); });
    self = event.Add([&] {
        calls.push_back("self");
        // The body goes on using its captures after this, so the event must keep the callable
        // alive until it returns.
        EXPECT_TRUE(event.Remove(self));     // removing the running one is fine
        EXPECT_TRUE(event.Remove(later));    // not run yet: skipped in this call
        EXPECT_TRUE(event.Remove(earlier));  // already ran
    });
    later = event.Add([&] { calls.push_back("later"); });
    event.Add([&] { calls.push_back("last"); });
    event();
    EXPECT_EQ(calls, (std::vector<std::string>{"earlier", "self", "last"}));
    calls.clear();
    event();
    EXPECT_EQ(calls, (std::vector<std::string>{"last"}));
}

TEST(Event, ASubscriberDestroyedDuringACallIsNotCalled) {
    // The usual C++ pattern: a subscriber unsubscribes in its destructor.
    struct Listener {
        base::Event<int>& event;
        int* hits;
        // Subscribes under its own address, which is how the destructor finds the subscription
        // again.
        explicit Listener(base::Event<int>& e, int* h) : event(e), hits(h) { event.Add(this, &Listener::On); }
        ~Listener() { event.Remove(this, &Listener::On); }
        void On(int) { ++*hits; }
    };
    base::Event<int> event;
    int hits = 0;
    // Destroyed after it ran: fine, and it is gone from the next call.
    auto ran = std::make_unique<Listener>(event, &hits);
    // Added after the listener, so the listener runs once before it is destroyed. In the second
    // call the pointer is already null and reset does nothing.
    event.Add([&](int) { ran.reset(); });
    event(0);
    event(0);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(event.Count(), 1u);

    // A listener destroyed by an earlier subscriber in the same call.
    base::Event<int> other;
    hits = 0;
    std::unique_ptr<Listener> victim;
    // Must be added before the listener, so that it runs first and destroys a subscriber still
    // waiting in the same call.
    other.Add([&](int) { victim.reset(); });
    victim = std::make_unique<Listener>(other, &hits);
    other(0);  // would be a use after free if it still ran
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(other.Count(), 1u);
}

TEST(Event, ClearingOrDestroyingTheEventDuringACallStopsTheRest) {
    std::vector<std::string> calls;
    {
        base::Event<> event;
        event.Add([&] {
            calls.push_back("a");
            event.Clear();
        });
        event.Add([&] { calls.push_back("b"); });
        event();
        EXPECT_TRUE(event.Empty());
    }
    {
        auto event = std::make_unique<base::Event<>>();
        event->Add([&] {
            calls.push_back("c");
            // Destroys the event while its Invoke is still running, so Invoke must not touch the
            // event's members after this subscriber returns.
            event.reset();
        });
        event->Add([&] { calls.push_back("d"); });
        event->Invoke();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST(Event, NestedCallsSeeTheirOwnSnapshot) {
    base::Event<int> event;
    std::vector<std::string> calls;
    base::EventToken tail;
    event.Add([&](int depth) {
        calls.push_back(Tag("a", depth));
        // Limits the recursion to one level, as the inner call passes depth 1.
        if (depth == 0) {
            event.Add([&](int d) { calls.push_back(Tag("new", d)); });
            event(1);            // the inner call sees the addition
            event.Remove(tail);  // and the outer call then skips tail
        }
    });
    tail = event.Add([&](int d) { calls.push_back(Tag("tail", d)); });
    event(0);
    // The outer call started with a and tail only: tail has been removed by the time its turn
    // comes, and the new subscriber is too recent for it.
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "tail1", "new1"}));
}

TEST(Event, ExceptionsPropagateAndStopTheRest) {
    base::Event<int> event;
    std::vector<int> calls;
    event.Add([&](int v) { calls.push_back(v); });
    event.Add([&](int v) {
        if (v == 1) throw base::InvalidOperationException("boom");
    });
    event.Add([&](int v) { calls.push_back(10 * v); });
    EXPECT_THROW(event(1), base::InvalidOperationException);
    // The third subscriber would have added 10, so the exception ended the call before it.
    EXPECT_EQ(calls, std::vector<int>{1});
    event(2);  // still usable, and the list was not copied or damaged
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 20}));
}

TEST(Event, InvokeEachHandsEachFailureOnAndGoesOn) {
    base::Event<int> event;
    std::vector<std::string> calls;
    event.Add([&](int v) { calls.push_back(Tag("a", v)); });
    event.Add([](int v) {
        if (v == 1) throw base::InvalidOperationException("boom");
    });
    event.Add([&](int v) { calls.push_back(Tag("c", v)); });
    std::vector<std::string> errors;
    // std::current_exception is null outside a handler, so InvokeEach has to call this while the
    // exception is still being handled.
    const auto onError = [&] { errors.push_back(base::DescribeException(std::current_exception())); };
    event.InvokeEach(onError, 1);
    event.InvokeEach(onError, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1", "a2", "c2"}));
    EXPECT_EQ(errors, std::vector<std::string>{"System.InvalidOperationException: boom"});
}

TEST(Event, ReferenceArgumentsReachEverySubscriberInTurn) {
    base::Event<int&, const std::string&> event;
    event.Add([](int& total, const std::string& s) { total += static_cast<int>(s.size()); });
    event.Add([](int& total, const std::string&) { total *= 2; });
    event.Add([](int& total, const std::string&) { return total; });  // result discarded
    int total = 1;
    event(total, "abc");
    // Each subscriber works on the caller's variable: 1 + 3 = 4, then 4 * 2 = 8.
    EXPECT_EQ(total, 8);
}

TEST(Event, ValueArgumentsAreNotConsumedByTheFirstSubscriber) {
    base::Event<std::string> event;
    std::vector<std::string> seen;
    event.Add([&](std::string s) { seen.push_back(std::move(s)); });
    event.Add([&](std::string s) { seen.push_back(std::move(s)); });
    // Forty characters exceed the in-object buffer of common std::string implementations, so a
    // mistaken move into the first subscriber would leave the second an empty text.
    event(std::string(40, 'x'));
    EXPECT_EQ(seen, (std::vector<std::string>(2, std::string(40, 'x'))));
}

TEST(Event, CopiesAreIndependent) {
    base::Event<> original;
    int a = 0;
    int b = 0;
    const base::EventToken ta = original.Add([&] { ++a; });
    base::Event<> copy = original;
    copy.Add([&] { ++b; });
    EXPECT_TRUE(copy.Remove(ta));  // tokens carry over to the copy
    original();
    copy();
    // Only the original still has this subscriber, so removing it from the copy did not affect the
    // source.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(original.Count(), 1u);

    base::Event<> moved = std::move(copy);
    moved();
    EXPECT_EQ(b, 2);
    // Tokens keep growing after a copy or move: a new subscription never
    // reuses one the source issued.
    const base::EventToken next = moved.Add([] {});
    // The copy's own Add already used a token after ta, so the new one must lie beyond that too.
    EXPECT_GT(next.Value(), ta.Value() + 1);
}

}  // namespace
