/*
 * These tests drive a stack of items with ids and lifetimes, whose newest remaining item is the
 * top. Pushing, popping and expiring raise events, which the fixture writes into one list, so each
 * test compares the exact order of what listeners hear. Time is a millisecond tick count moved by
 * hand, and an expired item stays until Update is called.
 */
#include "game/frame/collections/PriorityStack.h"

#include "base/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using DravEngine::Collections::PriorityStack;

constexpr float kForever = std::numeric_limits<float>::infinity();

// A stack on a hand-moved tick count whose events are written as
// "pushed a", "popped a", "top a" ("top -" for the default, with the count).
class PriorityStackTest : public ::testing::Test {
protected:
    // The clock and the listeners capture the fixture and read its members at each call, so a test
    // moves time just by changing `ticks`. `ticks` is declared before the stack and is therefore
    // set before the stack can ask for it.
    PriorityStackTest() : stack([this] { return ticks; }) {
        stack.OnItemPushed.Add([this](const std::string& v) { events.push_back("pushed " + v); });
        stack.OnItemPopped.Add([this](const std::string& v) { events.push_back("popped " + v); });
        stack.OnHighestPriorityChanged.Add([this](const std::string& v) {
            events.push_back("top " + (v.empty() ? "- count " + std::to_string(stack.Count()) : v));
        });
    }
    // Hands over the events and leaves the list empty, so each check covers only what happened
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    // Milliseconds, while lifetimes are given in seconds: an item pushed now for 1.0f runs out at
    // tick 2000.
    std::int32_t ticks = 1000;
    PriorityStack<std::string> stack;
    std::vector<std::string> events;
};

TEST_F(PriorityStackTest, AnExpiredItemBelowTheTopLeavesWithoutAChangeOfTop) {
    stack.Push("a", "a", 1.0f);
    stack.Push("b", "b", kForever);
    EXPECT_EQ(Take(), (std::vector<std::string>{"pushed a", "top a", "pushed b", "top b"}));
    // At tick 1999 the item has 1 ms left and stays; at 2000 its age equals its lifetime and it
    // goes. b is above it, so no change of top is announced.
    ticks += 999;
    stack.Update();
    EXPECT_EQ(Take(), std::vector<std::string>{});
    ticks += 1;
    stack.Update();
    EXPECT_EQ(Take(), std::vector<std::string>{"popped a"});
    EXPECT_EQ(stack.Count(), 1);
}

TEST_F(PriorityStackTest, PoppingTheTopHandsOverToTheOneBelowThenToTheDefault) {
    stack.Push("a", "a", kForever);
    stack.Push("b", "b", kForever);
    Take();
    EXPECT_EQ(stack.Pop("b"), "b");
    EXPECT_EQ(Take(), (std::vector<std::string>{"popped b", "top a"}));
    EXPECT_EQ(stack.Pop("a"), "a");
    EXPECT_EQ(Take(), (std::vector<std::string>{"popped a", "top - count 0"}));
}

TEST_F(PriorityStackTest, PoppingBelowTheTopRaisesNoChange) {
    stack.Push("a", "a", kForever);
    stack.Push("b", "b", kForever);
    Take();
    stack.Pop("a");
    EXPECT_EQ(Take(), std::vector<std::string>{"popped a"});
}

TEST_F(PriorityStackTest, APresentIdIsNotPushedAgain) {
    stack.Push("a", "a", 1.0f);
    Take();
    ticks += 800;
    // A push under a present id is dropped without an event or an error. Had it replaced the
    // first, the item would now live forever and the Update at tick 2000 would not remove it.
    stack.Push("a", "other", kForever);
    EXPECT_EQ(Take(), std::vector<std::string>{});
    // The first push keeps its own start and lifetime.
    ticks += 200;
    stack.Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"popped a", "top - count 0"}));
}

TEST_F(PriorityStackTest, EveryExpiredItemLeavesInOnePassOldestFirst) {
    stack.Push("a", "a", 0.5f);
    stack.Push("b", "b", 0.5f);
    stack.Push("c", "c", 0.5f);
    Take();
    ticks += 500;
    stack.Update();
    // The top changes once, after the whole pass, and not after each item; a listener never hears
    // of a top that is about to leave in the same pass.
    EXPECT_EQ(Take(), (std::vector<std::string>{"popped a", "popped b", "popped c", "top - count 0"}));
}

TEST_F(PriorityStackTest, LifetimesAtTheEdges) {
    struct Case {
        float duration;
        std::int32_t elapsed;
        bool expired;
    };
    // Zero and negative lifetimes run out at the first Update, with no time passed. Both
    // infinities and NaN never run out, so negative infinity does not behave like -1. The last two
    // rows are the millisecond before the end and the end itself.
    const Case cases[] = {
        {0.0f, 0, true},
        {-1.0f, 0, true},
        {kForever, std::numeric_limits<std::int32_t>::max(), false},
        {-kForever, 0, false},
        {std::numeric_limits<float>::quiet_NaN(), 100000, false},
        {2.0f, 1999, false},
        {2.0f, 2000, true},
    };
    for (const Case& c : cases) {
        ticks = 0;
        // Each row has its own stack, but its clock reads the fixture's `ticks`, which is why that
        // is set back to 0 before the push.
        PriorityStack<int> s([&] { return ticks; });
        s.Push("x", 1, c.duration);
        ticks = c.elapsed;
        s.Update();
        EXPECT_EQ(s.Count() == 0, c.expired) << c.duration << " after " << c.elapsed << " ms";
    }
}

TEST_F(PriorityStackTest, LifetimesRunAcrossTheWrapOfTheTickCount) {
    ticks = std::numeric_limits<std::int32_t>::max() - 100;
    stack.Push("a", "a", 0.5f);
    // From 100 below the maximum it takes 100 ticks to the maximum, 1 to the minimum and 398 more:
    // 499. The age has to be a difference that wraps; comparing the tick counts themselves would
    // see time run backwards.
    ticks = std::numeric_limits<std::int32_t>::min() + 398;  // 499 ms later
    stack.Update();
    EXPECT_EQ(stack.Count(), 1);
    ++ticks;
    stack.Update();
    EXPECT_EQ(stack.Count(), 0);
}

TEST_F(PriorityStackTest, ClearPopsNewestFirst) {
    stack.Push("a", "a", kForever);
    stack.Push("b", "b", kForever);
    stack.Push("c", "c", kForever);
    Take();
    // Unlike Update, Clear takes the items off one by one and announces the new top after each, so
    // listeners pass through b and a before the default.
    stack.Clear();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"popped c", "top b", "popped b", "top a", "popped a", "top - count 0"}));
}

TEST_F(PriorityStackTest, AbsentIds) {
    stack.Push("a", "a", kForever);
    Take();
    // A failed TryPop overwrites its result with the default value, so an old value cannot be
    // mistaken for a popped one.
    std::string result = "stale";
    EXPECT_FALSE(stack.TryPop("x", result));
    EXPECT_EQ(result, "");
    EXPECT_THROW(stack.Pop("x"), base::KeyNotFoundException);
    EXPECT_EQ(Take(), std::vector<std::string>{});
    EXPECT_EQ(stack.Count(), 1);
}

TEST_F(PriorityStackTest, AListenerThatPopsDuringAnUpdate) {
    stack.Push("a", "a", 1.0f);
    stack.Push("b", "b", 1.0f);
    // This listener is added after the fixture's recording one, so "popped a" is written before
    // the nested pop writes "popped b". Update is still in its pass at that moment and has to cope
    // with an expired item that has already gone.
    stack.OnItemPopped.Add([this](const std::string& v) {
        std::string ignored;
        if (v == "a") stack.TryPop("b", ignored);
    });
    Take();
    ticks += 1000;
    stack.Update();
    // b leaves once, through the listener.
    EXPECT_EQ(Take(), (std::vector<std::string>{"popped a", "popped b", "top - count 0"}));
}

}  // namespace
