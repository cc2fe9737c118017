// The clock service: scaled and unscaled frame time, the fixed step, time
// since start, the smoothed forms, and the system time read through the
// clock source.

#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

// Notes what the clock reads inside fixed steps, where deltaTime and time stand for the fixed step
// and its clock rather than the frame's.
class FixedProbe : public Component {
public:
    std::vector<float> deltas;
    std::vector<float> times;

private:
    void FixedUpdate() override {
        deltas.push_back(Time::deltaTime());
        times.push_back(Time::time());
        EXPECT_TRUE(Time::inFixedTimeStep());
    }
};

class TimeTest : public ::testing::Test {
protected:
    // Frames last 0.1 s unless a test changes it, and launching counts as no frame: frameCount
    // still reads 0 afterwards.
    TimeTest() : h(0.1f) { h.Launch(); }
    HeadlessEngine h;
};

TEST_F(TimeTest, FrameTimeIsScaledAndCapped) {
    EXPECT_EQ(Time::frameCount(), 0);
    h.Step();
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    Time::SetTimeScale(0.5f);
    h.Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // The scale acts on the frames that follow it and not on time already passed: 0.1 + 0.5 * 0.1
    // = 0.15, against 0.2 unscaled.
    EXPECT_FLOAT_EQ(Time::time(), 0.15f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.2f);
    Time::SetTimeScale(1.0f);
    h.driver().SetFrameTime(2.0f);
    h.Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f) << "capped by the maximum frame time";
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
    // Negative scales are refused while 0 is a valid way to stop the time; a fixed step of 0 is
    // refused, as no number of such steps would fill a frame.
    EXPECT_THROW(Time::SetTimeScale(-1.0f), base::ArgumentOutOfRangeException);
    EXPECT_THROW(Time::SetFixedDeltaTime(0.0f), base::ArgumentOutOfRangeException);
}

TEST_F(TimeTest, FixedStepsFollowTheScaledClock) {
    FixedProbe& probe = GameObject::Create("probe").AddComponent<FixedProbe>();
    Time::SetFixedDeltaTime(0.04f);
    h.Step(2);  // 0.2 s: steps at 0.04, 0.08, 0.12, 0.16, 0.2
    EXPECT_EQ(probe.times.size(), 5u);
    EXPECT_FLOAT_EQ(probe.times[0], 0.04f);
    EXPECT_FLOAT_EQ(probe.deltas[0], 0.04f) << "deltaTime is the fixed step inside it";
    EXPECT_FALSE(Time::inFixedTimeStep());
    // At scale 0 the frames go on but add no scaled time, so no further step falls due and the
    // fixed time rests at 5 * 0.04 = 0.2.
    Time::SetTimeScale(0.0f);
    h.Step(3);
    EXPECT_EQ(probe.times.size(), 5u) << "no fixed steps while the time stands still";
    EXPECT_FLOAT_EQ(Time::fixedTime(), 0.2f);
}

TEST_F(TimeTest, SmoothedFrameTimeFollowsByAFifth) {
    h.Step();
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.1f) << "starts at the first frame time";
    h.driver().SetFrameTime(0.2f);
    h.Step();
    // A fifth of the way from the old value to the new frame time: 0.1 + (0.2 - 0.1) / 5 = 0.12.
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.12f);
    EXPECT_FLOAT_EQ(Time::smoothUnscaledDeltaTime(), 0.12f);
}

TEST_F(TimeTest, SystemTimeComesFromTheClockSource) {
    ManualClockSource& clock = h.clock();
    const base::DateTime start = Time::utcNow();
    EXPECT_EQ(start.Kind(), base::DateTimeKind::Utc);
    EXPECT_EQ(start, base::DateTime(2024, 1, 1, 0, 0, 0, base::DateTimeKind::Utc));
    EXPECT_EQ(base::DateTime::UtcNow(), start) << "the runtime's clock reads the engine's";
    h.Step(10);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f, 1e-6f);
    // A tick is 100 ns, so ten frames of 0.1 s make 10,000,000 ticks.
    EXPECT_EQ((Time::utcNow() - start).Ticks(), 10'000'000);
    clock.AdvanceSeconds(0.5);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.5f, 1e-6f) << "real time does not wait for frames";
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    EXPECT_EQ(Time::now().Kind(), base::DateTimeKind::Local);
    // Exact equality works because the manual clock stands still between the two reads.
    EXPECT_EQ((Time::now() - Time::utcNow()).Ticks(), Time::localUtcOffset().Ticks());

    const std::int64_t before = Time::stopwatchTimestamp();
    clock.AdvanceNanoseconds(1234);
    EXPECT_EQ(Time::stopwatchTimestamp() - before, 1234);
}

TEST_F(TimeTest, TheTickCountIsSigned32BitAndWraps) {
    ManualClockSource& clock = h.clock();
    // Widened to 64 bits before the multiplication, since the milliseconds turned into nanoseconds
    // would overflow 32 bits.
    clock.SetMonotonicNanoseconds(std::int64_t{std::numeric_limits<std::int32_t>::max()} * 1'000'000);
    EXPECT_EQ(Time::tickCount(), std::numeric_limits<std::int32_t>::max());
    const std::int32_t before = Time::tickCount();
    clock.AdvanceNanoseconds(2'000'000);
    // Two milliseconds past the maximum: the first wraps to the minimum, the second gives the
    // minimum + 1.
    EXPECT_EQ(Time::tickCount(), std::numeric_limits<std::int32_t>::min() + 1);
    // Subtracts as unsigned because signed overflow is undefined; modulo 2^32 the span comes out
    // as 2 in spite of the wrap.
    EXPECT_EQ(
        static_cast<std::int32_t>(static_cast<std::uint32_t>(Time::tickCount()) - static_cast<std::uint32_t>(before)),
        2);
}

}  // namespace
}  // namespace engine
