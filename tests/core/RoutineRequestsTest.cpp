/*
 * Checks when a delayed action fires and how requests are queued before a runner takes them. A
 * DelayedRoutine is driven by hand: each MoveNext call stands for one frame, so the number of
 * steps up to the first false answer measures the delay. The buffer tests queue such routines
 * without running them, then look requests up, halt them and adopt them into another buffer by
 * key. Only the buffer test launches a headless engine, since one of its keys is a game object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "core/routines/DelayedRoutine.h"
#include "core/routines/RoutineRunnerBuffer.h"
#include "engine/object/GameObject.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

// Steps until the routine ends; the number of steps it took.
int StepsToEnd(engine::IEnumerator& routine, int limit = 100) {
    // Starts at 1 because the MoveNext call that answers false is a step too but never reaches the
    // increment. A routine that never ends comes back as the limit, so the comparison fails
    // instead of the test hanging.
    int steps = 1;
    while (routine.MoveNext() && steps < limit) ++steps;
    return steps;
}

// Hub not playing: a frame of real time is 166,666 ticks.
TEST(DelayedRoutine, RunsOnceItsCountdownIsSpent) {
    struct Case {
        const char* name;
        TimeInterval delay;
        int steps;  // the first runs inside the start
    };
    // A started frame counts whole: 166,667 ticks are one more than a frame, so two waiting steps
    // precede the one that runs the action, 3 in all. Epsilon still costs one wait, giving 2,
    // while zero and negative delays need none.
    const Case cases[] = {
        {"zero", TimeInterval::Zero, 1},
        {"negative", TimeInterval::OfTicks(-5), 1},
        {"three frames", TimeInterval::OfFrames(3), 4},
        {"epsilon", TimeInterval::Epsilon, 2},
        {"just over a frame", TimeInterval::OfTicks(166'667), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        DelayedRoutine routine([&] { ++runs; }, c.delay);
        EXPECT_EQ(StepsToEnd(routine), c.steps);
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(routine.MoveNext());  // spent
        EXPECT_EQ(runs, 1);
    }
    int runs = 0;
    // Without a delay argument the routine waits one step. The integer overload below counts
    // frames, so 2 gives 3 steps.
    DelayedRoutine nextFrame([&] { ++runs; });
    EXPECT_EQ(StepsToEnd(nextFrame), 2);
    DelayedRoutine frames([&] { ++runs; }, 2);
    EXPECT_EQ(StepsToEnd(frames), 3);
    EXPECT_EQ(runs, 2);
    EXPECT_THROW(frames.Reset(), base::InvalidOperationException);
}

TEST(DelayedRoutine, ConditionAndErrors) {
    int runs = 0;
    bool allowed = true;
    DelayedRoutine refused([&] { ++runs; }, 1, [&] { return allowed; });
    EXPECT_TRUE(refused.MoveNext());
    allowed = false;  // asked when the delay is over, not before
    EXPECT_FALSE(refused.MoveNext());
    EXPECT_EQ(runs, 0);
    // A refusal spends the routine: it does not ask again on later frames.
    EXPECT_FALSE(refused.MoveNext());

    // A raising action or condition is reported and ends the routine.
    DelayedRoutine throwing([] { throw std::runtime_error("boom"); }, TimeInterval::Zero);
    EXPECT_NO_THROW(EXPECT_FALSE(throwing.MoveNext()));
    DelayedRoutine badCondition([&] { ++runs; }, TimeInterval::Zero, []() -> bool { throw std::runtime_error("no"); });
    EXPECT_NO_THROW(EXPECT_FALSE(badCondition.MoveNext()));
    EXPECT_EQ(runs, 0);
}

TEST(RoutineRunnerBuffer, QueuesByKeyInArrivalOrder) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    engine::GameObject& contract = engine::GameObject::Create("contract");
    const auto step = [] { return std::make_shared<DelayedRoutine>([] {}); };

    RoutineRunnerBuffer buffer;
    std::string guid;
    const auto first = step();
    EXPECT_TRUE(buffer.Run(first));
    EXPECT_TRUE(buffer.Run(step(), "upload"));
    EXPECT_TRUE(buffer.RunWithGuid(step(), guid));
    EXPECT_TRUE(buffer.Run(step(), engine::Ref<engine::Object>(contract)));
    EXPECT_TRUE(buffer.Run(nullptr, "upload"));  // nothing is checked while queueing
    EXPECT_EQ(buffer.Count(), 5);
    EXPECT_EQ(guid.size(), 32u);
    EXPECT_EQ(guid.find_first_not_of("0123456789abcdef"), std::string::npos);

    EXPECT_TRUE(buffer.IsRunning(buffer.OwnKey()));  // keyless requests
    EXPECT_TRUE(buffer.IsRunning(guid));
    EXPECT_TRUE(buffer.IsRunning(std::string("up") + "load"));  // texts by their characters
    EXPECT_TRUE(buffer.IsRunning(engine::Ref<engine::Object>(contract)));
    EXPECT_FALSE(buffer.IsRunning(RoutineKey()));
    EXPECT_FALSE(buffer.IsRunning("other"));

    // Halt removes by key, so the null request queued under the same text goes as well, leaving 3
    // of 5.
    EXPECT_TRUE(buffer.Halt("upload"));  // both requests under the text go
    EXPECT_FALSE(buffer.Halt("upload"));
    EXPECT_FALSE(buffer.Halt(RoutineKey()));
    EXPECT_EQ(buffer.Count(), 3);

    // Adoption appends in order; keyless requests stay keyless under the adopter.
    RoutineRunnerBuffer later;
    later.Run(step(), "mine");
    later.Adopt(buffer);
    // Adopting itself must change nothing; the total stays at one own request plus three adopted.
    later.Adopt(later);
    EXPECT_EQ(buffer.Count(), 0);
    std::vector<RoutineKey> keys;
    for (const auto& request : later) keys.push_back(request.second);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], RoutineKey("mine"));
    // The keyless request was stored under the first buffer's own key and now answers to the
    // adopter's, while guid and text keys travel unchanged.
    EXPECT_EQ(keys[1], later.OwnKey());
    EXPECT_EQ(keys[2], RoutineKey(guid));
    EXPECT_EQ(later.begin()[1].first, first);
    EXPECT_TRUE(later.Halt(later.OwnKey()));
    later.HaltAll();
    EXPECT_EQ(later.Count(), 0);
}

}  // namespace
}  // namespace Quellix::Ostrel
