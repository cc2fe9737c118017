// The playback rules shared by every interpolator, through the projectile
// variant with no delay of its own: its render time is the peer's
// IdealInterpolationTime, here the hand-set server time less the lag.

#include "game/net/transform/SimpleProjectileInterpolator.h"

#include "engine/object/GameObject.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ManualClientPeer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

using engine::Vector2;
using Vornak::Common::Input::SimpleProjectileTransformData;
using Vornak::Network::SimpleProjectileInterpolationOutput;
using Vornak::Network::SimpleProjectileInterpolator;

// Steps interpolators against a hand-set peer clock and checks when playback starts, what it shows
// and how it changes the peer's lag. A typical test inserts stamped states, steps at chosen server
// times and reads the output that the fixture keeps between steps. The lag belongs to the peer, so
// interpolators sharing that peer also share its effect on their render time. The Hermite test at
// the end needs none of this and calls static functions directly.
constexpr std::int32_t kFrame = 16;

class InterpolatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Launch();
        interpolator = Make();
    }

    // Each call builds a new object on the same peer and adds to the same starts counter. The
    // delay is zeroed so that stamps in the tests can be compared with the peer's time directly.
    SimpleProjectileInterpolator* Make() {
        engine::GameObject& object = engine::GameObject::Create("projectile");
        auto& view = object.AddComponent<DravEngine::Network::DravNetworkView>();
        view.OnInstantiate(1, nullptr, false, peer);
        auto& made = object.AddComponent<SimpleProjectileInterpolator>();
        made.interpolationTime = 0;
        made.SubscribeOnInterpolationStart([this] { ++starts; });
        made.Initialize(view);
        return &made;
    }

    void Insert(float x, std::int32_t stamp, bool isImmediately = false, bool isLast = false) {
        interpolator->Insert(SimpleProjectileTransformData(Vector2(x, 0.0f)), stamp, isImmediately, isLast);
    }

    // One frame: the server clock moves on by dt, then the step.
    bool StepAt(std::int32_t serverTime, std::int32_t dt = kFrame) {
        peer->serverTime = serverTime;
        return interpolator->Step(output, dt);
    }

    engine::testing::HeadlessEngine h;
    std::shared_ptr<engine::testing::ManualClientPeer> peer = std::make_shared<engine::testing::ManualClientPeer>();
    SimpleProjectileInterpolator* interpolator = nullptr;
    SimpleProjectileInterpolationOutput output;
    int starts = 0;
};

TEST_F(InterpolatorTest, NothingBufferedWritesNothingAndLeavesTheLag) {
    peer->SetAccumulatedLag(30);
    // The odd value shows that a step returning false still assigns the output; with a default
    // output the check would pass either way.
    output.position = {9.0f, 9.0f};
    EXPECT_FALSE(StepAt(1000));
    EXPECT_EQ(output.position, Vector2(0.0f, 0.0f));  // the previous output: the default
    EXPECT_EQ(peer->AccumulatedLag(), 30);
}

TEST_F(InterpolatorTest, PlaybackWaitsForTheFirstStateThenBlendsTheStatesAroundTheRenderTime) {
    Insert(10.0f, 1000);
    Insert(20.0f, 1100);
    EXPECT_FALSE(StepAt(999));
    EXPECT_EQ(starts, 0);
    // Reaching the first state: it is shown as it is.
    EXPECT_TRUE(StepAt(1000));
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(interpolator->IsInterpolating());
    EXPECT_EQ(output.position.x, 10.0f);

    struct Case {
        std::int32_t render;
        float x;
        bool interpolating;
    };
    // The blend factor is the distance from the first stamp over the 100 between stamps: at 1025
    // it is 0.25, giving 10 + 10 * 0.25 = 12.5. At 1100 the pair is complete, so the value holds
    // and interpolating ends.
    for (const Case c :
         {Case{1025, 12.5f, true}, Case{1050, 15.0f, true}, Case{1100, 20.0f, false}, Case{1300, 20.0f, false}}) {
        EXPECT_TRUE(StepAt(c.render)) << c.render;
        EXPECT_FLOAT_EQ(output.position.x, c.x) << c.render;
        EXPECT_EQ(interpolator->IsInterpolating(), c.interpolating) << c.render;
    }
    EXPECT_EQ(starts, 1);
}

TEST_F(InterpolatorTest, AnImmediateStateOrAnEqualStampIsJumpedTo) {
    Insert(0.0f, 1000);
    Insert(50.0f, 1100, true);
    StepAt(1000);
    // A plain blend at 1010 would show 5; the immediate state shows 50 although its stamp is still
    // 90 ahead.
    EXPECT_TRUE(StepAt(1010));
    EXPECT_EQ(output.position.x, 50.0f);

    interpolator->Initialize(*interpolator->GetComponent<DravEngine::Network::DravNetworkView>());
    Insert(1.0f, 2000);
    // Equal stamps leave no interval to divide by, so the later insertion has to win outright.
    Insert(7.0f, 2000);
    EXPECT_TRUE(StepAt(2000));
    EXPECT_EQ(output.position.x, 7.0f);
    EXPECT_FALSE(interpolator->IsInterpolating());
}

TEST_F(InterpolatorTest, DisabledItShowsTheNewestStateWithoutLookupOrLag) {
    interpolator->isEnabled = false;
    peer->SetAccumulatedLag(40);
    // Both stamps lie far ahead of the render times used below, so an enabled interpolator would
    // still be waiting.
    Insert(3.0f, 5000);
    Insert(4.0f, 6000);
    for (const std::int32_t t : {100, 200}) {
        EXPECT_TRUE(StepAt(t));
        EXPECT_EQ(output.position.x, 4.0f);
    }
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(peer->AccumulatedLag(), 40);
}

TEST_F(InterpolatorTest, RunningOutOfStatesGrowsTheLagWhichHoldsTheRenderTime) {
    Insert(1.0f, 1000);
    EXPECT_TRUE(StepAt(1000));
    // The only state is the one used: each frame adds its time to the lag,
    // so the render time (server time less lag) stays at 1000.
    for (int frame = 1; frame <= 3; ++frame) {
        // Cleared so that the 1 checked below can only have been written by this step.
        output.position = {};
        EXPECT_FALSE(StepAt(1000 + frame * kFrame));
        EXPECT_EQ(output.position.x, 1.0f);  // the previous output stays
        EXPECT_EQ(peer->AccumulatedLag(), frame * kFrame);
        EXPECT_EQ(peer->IdealInterpolationTime(), 1000);
    }
    // A new state: found, and the lag eases back.
    Insert(2.0f, 1100);
    EXPECT_TRUE(StepAt(1000 + 4 * kFrame));
    EXPECT_LT(peer->AccumulatedLag(), 3 * kFrame);
}

TEST_F(InterpolatorTest, NoLagAfterTheLastStateOrWhenNotAccumulating) {
    struct Case {
        bool isLast;
        bool accumulates;
        std::int32_t lag;
    };
    for (const Case c : {Case{false, true, kFrame}, Case{true, true, 0}, Case{false, false, 0}}) {
        // The peer outlives each case's interpolator, so lag left by the first case would spoil
        // the next.
        peer->SetAccumulatedLag(0);
        peer->serverTime = 1000;
        interpolator = Make();
        interpolator->accumulatesLag = c.accumulates;
        Insert(1.0f, 1000, false, c.isLast);
        StepAt(1000);
        EXPECT_FALSE(StepAt(1000 + kFrame));
        EXPECT_EQ(peer->AccumulatedLag(), c.lag) << c.isLast << c.accumulates;
    }
}

TEST_F(InterpolatorTest, EveryAccumulatingInterpolatorActsOnTheOnePeerLag) {
    SimpleProjectileInterpolator* first = interpolator;
    SimpleProjectileInterpolator* second = Make();
    for (SimpleProjectileInterpolator* each : {first, second}) {
        each->Insert(SimpleProjectileTransformData(Vector2(1.0f, 0.0f)), 1000, false, false);
    }
    // Set by hand because StepAt steps only the fixture's current interpolator. In the second
    // round the first adds 16, which puts the render time back at 1000 for the second; it still
    // adds its own 16, making 32.
    peer->serverTime = 1000;
    first->Step(output, kFrame);
    second->Step(output, kFrame);
    peer->serverTime = 1000 + kFrame;
    first->Step(output, kFrame);
    second->Step(output, kFrame);
    EXPECT_EQ(peer->AccumulatedLag(), 2 * kFrame);
}

TEST_F(InterpolatorTest, ARenderTimeThatGoesBackChangesNothing) {
    Insert(0.0f, 1000);
    Insert(100.0f, 1100);
    StepAt(1000);
    StepAt(1060);
    EXPECT_FLOAT_EQ(output.position.x, 60.0f);
    peer->SetAccumulatedLag(20);  // the render time steps back to 1040 + 20 - 20
    EXPECT_TRUE(StepAt(1060));
    // The pair still blending is blended again at the earlier time; the lag stays.
    EXPECT_FLOAT_EQ(output.position.x, 40.0f);
    EXPECT_EQ(peer->AccumulatedLag(), 20);
}

TEST_F(InterpolatorTest, InitializeAgainEmptiesTheSameBufferAndIdsCountOn) {
    Insert(1.0f, 1000);
    Insert(2.0f, 1100);
    const auto* buffer = interpolator->Buffer();
    StepAt(1000);
    interpolator->Initialize(*interpolator->GetComponent<DravEngine::Network::DravNetworkView>());
    EXPECT_EQ(interpolator->Buffer(), buffer);
    EXPECT_EQ(buffer->Count(), 0);
    EXPECT_FALSE(interpolator->IsInterpolating());
    Insert(3.0f, 1200);
    // The two earlier insertions took ids 0 and 1. Emptying the buffer does not restart the
    // numbering.
    EXPECT_EQ((*buffer)[0].id, 2);
    // Back to waiting: the start is raised again for the new life.
    StepAt(1200);
    EXPECT_EQ(starts, 2);
}

TEST_F(InterpolatorTest, NoAllocationPerInsertionOrStep) {
    std::int32_t stamp = 1000;
    for (int i = 0; i < 60; ++i) Insert(static_cast<float>(i), stamp += 100);
    StepAt(1000);
    // Created after the buffer has been filled and stepped once, so setup allocations stay out of
    // the count.
    engine::testing::AllocationCounter count;
    for (int frame = 0; frame < 600; ++frame) {
        // One state per six frames adds 100 to the newest stamp while the clock moves 96, so
        // playback never catches up with the 60 states queued ahead.
        if (frame % 6 == 0) Insert(static_cast<float>(frame), stamp += 100);
        StepAt(1000 + frame * kFrame);
    }
    EXPECT_EQ(count.allocations(), 0);
}

TEST(HermiteInterpolation, EndsAtItsPointsAndFollowsItsVelocities) {
    using I = SimpleProjectileInterpolator;
    const Vector2 a(0.0f, 0.0f), b(4.0f, 0.0f);
    // Factors outside 0 to 1 are clamped: -1 gives the start point and 2 the end point.
    EXPECT_EQ(I::HermiteInterpolation(a, b, Vector2(1.0f, 0.0f), Vector2(1.0f, 0.0f), -1.0f), a);
    EXPECT_EQ(I::HermiteInterpolation(a, b, Vector2(1.0f, 0.0f), Vector2(1.0f, 0.0f), 2.0f), b);
    // Midpoint: (a + b) / 2 + (v0 - v1) / 8.
    const Vector2 mid = I::HermiteInterpolation(a, b, Vector2(0.0f, 8.0f), Vector2(0.0f, -8.0f), 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 2.0f);
    EXPECT_FLOAT_EQ(mid.y, 2.0f);
    // Headings: up turned by the rotation, times the speed (0 speed counts as 0.001).
    const Vector2 turned = I::HermiteInterpolation(a, b, 8.0f, 8.0f, 90.0f, -90.0f, 0.5f);
    // Up turned by 90 at speed 8 is (-8, 0), and by -90 it is (8, 0). The midpoint x is therefore
    // 2 + (-8 - 8) / 8 = 0.
    EXPECT_NEAR(turned.x, 0.0f, 1e-5);
    EXPECT_NEAR(turned.y, 0.0f, 1e-5);
    const Vector2 still = I::HermiteInterpolation(a, b, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f);
    EXPECT_NEAR(still.y, 0.0f, 1e-6);
}

}  // namespace
