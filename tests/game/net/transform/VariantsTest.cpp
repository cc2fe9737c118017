// The three variants: their render times, the creature's rotation, mass and
// discrete fields, the marker's flags, and playback with blending off.

#include "game/net/transform/MapMarkerInterpolator.h"
#include "game/net/transform/PlayerInterpolator.h"
#include "game/net/transform/SimpleProjectileInterpolator.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ManualClientPeer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

using engine::Vector2;
using Vornak::Common::Input::MapObjectData;
using Vornak::Common::Input::NetworkTransformData;
using Vornak::Common::Input::SimpleProjectileTransformData;
using Vornak::Network::MapMarkerInterpolator;
using Vornak::Network::PlayerInterpolationOutput;
using Vornak::Network::PlayerInterpolator;
using Vornak::Network::SimpleProjectileInterpolator;
using Anim = NetworkTransformData::AnimationState;

// The render time of a variant, read as the engine would not: for the tests only.
template <class I>
struct Probe : I {
    using I::GetInterpolationTime;
};

// Gives each test a fixed clock and builds variants that keep their own default delays. With no
// lag the peer's ideal time is 10000 - 40 = 9960, and the stamps in the tests are derived from it,
// not written out. Objects made in one test share the peer, so moving its clock or lag moves the
// render time of them all.
class VariantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Launch();
        peer->serverTime = 10'000;
        peer->roundTripTime = 81;  // half: 40.5, to even 40
    }

    // Works for a Probe as well as for a plain variant, because the component is added under the
    // exact type asked for. The view must have been given its peer before Initialize receives it.
    template <class I>
    I& Make() {
        engine::GameObject& object = engine::GameObject::Create("replica");
        auto& view = object.AddComponent<DravEngine::Network::DravNetworkView>();
        view.OnInstantiate(1, nullptr, false, peer);
        auto& made = object.AddComponent<I>();
        made.Initialize(view);
        return made;
    }

    // Speed is fixed at 2, so it stays 2 through a blend. Skin and danger type are not parameters;
    // tests that need them set them on the returned value.
    static NetworkTransformData Creature(Vector2 position, float rotation, std::int32_t mass, Anim anim = {},
                                         bool crown = false) {
        NetworkTransformData data(position, rotation, 2.0f, mass, 1.0f, anim, Vornak::Common::Config::SkinID{}, crown);
        return data;
    }

    engine::testing::HeadlessEngine h;
    std::shared_ptr<engine::testing::ManualClientPeer> peer = std::make_shared<engine::testing::ManualClientPeer>();
};

TEST_F(VariantsTest, EachVariantHasItsRenderTime) {
    peer->SetAccumulatedLag(7);
    const std::int32_t ideal = 10'000 - 40 - 7;
    EXPECT_EQ(peer->IdealInterpolationTime(), ideal);
    auto& creature = Make<Probe<PlayerInterpolator>>();
    // With the ideal time at 9953 this is 9853. The custom parameters are on by default, or the 50
    // of the next check would already apply here.
    EXPECT_EQ(creature.GetInterpolationTime(), ideal - 100);
    creature.useCustomParams = false;
    EXPECT_EQ(creature.GetInterpolationTime(), ideal - 50);  // MainInterpolationTime
    creature.useCustomParams = true;
    creature.customInterpolationTime = 30;
    EXPECT_EQ(creature.GetInterpolationTime(), ideal - 30);
    EXPECT_EQ(Make<Probe<MapMarkerInterpolator>>().GetInterpolationTime(), ideal - 750);
    EXPECT_EQ(Make<Probe<SimpleProjectileInterpolator>>().GetInterpolationTime(), ideal - 100);
}

TEST_F(VariantsTest, RotationTurnsTheShorterWay) {
    struct Case {
        float from, to, t, expected;
    };
    // The change is brought to the half turn either way, then scaled. From 0 to 190 it is -170, so
    // halfway is -85; exactly 180 stays positive. The sum is not wrapped: 350 + 20 * 0.5 is 360,
    // and -720 + 30 is -690.
    for (const Case c :
         {Case{350.0f, 10.0f, 0.5f, 360.0f}, Case{10.0f, 350.0f, 0.25f, 5.0f}, Case{0.0f, 180.0f, 0.5f, 90.0f},
          Case{0.0f, 190.0f, 0.5f, -85.0f}, Case{-720.0f, 30.0f, 1.0f, -690.0f}}) {
        EXPECT_FLOAT_EQ(c.from + PlayerInterpolator::RotationDelta(c.from, c.to) * c.t, c.expected)
            << c.from << " to " << c.to;
    }
}

// A creature between two states 100 ms apart, the first at the render time;
// the step at render + 100 t.
class CreatureBlendTest : public VariantsTest {
protected:
    // Makes a fresh creature for each call, so no playback state carries over between examples.
    // The first step starts playback on the earlier state; the second, after the clock has moved,
    // does the blend under test. The result comes back in two parts: the fields as the return
    // value, the position and rotation through placed.
    PlayerInterpolationOutput BlendAt(const NetworkTransformData& from, const NetworkTransformData& to, float t,
                                      float angleDelta = 0.0f) {
        auto& creature = Make<PlayerInterpolator>();
        creature.angleDelta = angleDelta;
        // The 100 is the creature's default delay, which puts the first state exactly at its
        // render time of 9860.
        const std::int32_t render = peer->IdealInterpolationTime() - 100;
        creature.Insert(from, render, false, false);
        creature.Insert(to, render + 100, false, false);
        PlayerInterpolationOutput output;
        creature.Step(output, 16);
        // Rounded, not cut off, since a product such as 0.51 * 100 may fall just below the whole
        // millisecond it stands for.
        peer->serverTime += static_cast<std::int32_t>(std::lround(t * 100.0f));
        EXPECT_TRUE(creature.Step(output, 16));
        // The peer is shared by later calls, which count on starting from 10000 again.
        peer->serverTime = 10'000;
        placed = &creature.transform();
        return output;
    }
    // Points at the transform of the creature from the latest BlendAt, so read it before the next
    // call replaces it.
    engine::Transform* placed = nullptr;
};

TEST_F(CreatureBlendTest, WorkedExamples) {
    Make<PlayerInterpolator>();
    // Facing: 350 to 10 at 0.5 faces 0, not 180.
    BlendAt(Creature({0.0f, 0.0f}, 350.0f, 100), Creature({10.0f, 20.0f}, 10.0f, 103), 0.5f);
    EXPECT_NEAR(std::fmod(placed->eulerAngles().z + 360.0f, 360.0f), 0.0f, 1e-3f);
    EXPECT_EQ(placed->position(), engine::Vector3(5.0f, 10.0f, 0.0f));

    // Masses (truncated blend): 100 to 103 gives 101, 103 to 100 gives 102.
    EXPECT_EQ(BlendAt(Creature({}, 0.0f, 100), Creature({}, 0.0f, 103), 0.5f).mass, 101);
    // The change is what gets truncated, towards zero: -1.5 becomes -1 and 103 - 1 is 102.
    // Truncating the finished 101.5 would give 101 in both directions.
    EXPECT_EQ(BlendAt(Creature({}, 0.0f, 103), Creature({}, 0.0f, 100), 0.5f).mass, 102);

    // angleDelta is added to the blended rotation.
    BlendAt(Creature({}, 10.0f, 1), Creature({}, 30.0f, 1), 0.5f, 45.0f);
    // 10 + 20 * 0.5 + 45 = 65.
    EXPECT_NEAR(placed->eulerAngles().z, 65.0f, 1e-3f);
}

TEST_F(CreatureBlendTest, DiscreteFieldsComeFromTheLaterStateOnlyPastHalfway) {
    const NetworkTransformData from = Creature({}, 0.0f, 1, Anim::lunge, false);
    NetworkTransformData to = Creature({}, 0.0f, 1, Anim::sprint, true);
    to.skin = static_cast<Vornak::Common::Config::SkinID>(3);
    to.dangerType = NetworkTransformData::DangerType::dangerous;
    struct Case {
        float t;
        bool later;
    };
    // Exactly half still shows the earlier state; one millisecond more switches all four fields
    // together.
    for (const Case c : {Case{0.5f, false}, Case{0.51f, true}, Case{0.3f, false}}) {
        const PlayerInterpolationOutput output = BlendAt(from, to, c.t);
        const NetworkTransformData& expected = c.later ? to : from;
        EXPECT_EQ(output.animState, expected.animState) << c.t;
        EXPECT_EQ(output.hasCrown, expected.hasCrown) << c.t;
        EXPECT_EQ(output.skin, expected.skin) << c.t;
        EXPECT_EQ(output.dangerType, expected.dangerType) << c.t;
        EXPECT_FLOAT_EQ(output.speed, 2.0f);
    }
}

TEST_F(VariantsTest, SwitchingUseCustomParamsMovesTheRenderTime) {
    auto& creature = Make<PlayerInterpolator>();
    const std::int32_t ideal = peer->IdealInterpolationTime();
    creature.Insert(Creature({0.0f, 0.0f}, 0.0f, 1), ideal - 100, false, false);
    creature.Insert(Creature({100.0f, 0.0f}, 0.0f, 1), ideal, false, false);
    PlayerInterpolationOutput output;
    creature.Step(output, 16);
    EXPECT_FLOAT_EQ(creature.transform().position().x, 0.0f);
    // Off: 50 ms later.
    creature.useCustomParams = false;
    // The clock has not moved: the shorter delay alone takes the render time from 9860 to 9910,
    // half of the interval.
    EXPECT_TRUE(creature.Step(output, 16));
    EXPECT_FLOAT_EQ(creature.transform().position().x, 50.0f);
    // On again: 50 ms back, before the last lookup: the pair is blended
    // again at the earlier time until the clock is back past that lookup.
    creature.useCustomParams = true;
    EXPECT_TRUE(creature.Step(output, 16));
    EXPECT_FLOAT_EQ(creature.transform().position().x, 0.0f);
    // Render time 9909, one short of the last lookup at 9910, so this is still the repeated blend
    // of the known pair.
    peer->serverTime += 49;
    EXPECT_TRUE(creature.Step(output, 16));
    EXPECT_FLOAT_EQ(creature.transform().position().x, 49.0f);
    // Render time 9920, now past that lookup, and the position carries on without a jump.
    peer->serverTime += 11;
    EXPECT_TRUE(creature.Step(output, 16));
    EXPECT_FLOAT_EQ(creature.transform().position().x, 60.0f);
}

TEST_F(VariantsTest, BlendingOffShowsTheNewestCreatureState) {
    auto& creature = Make<PlayerInterpolator>();
    creature.isEnabled = false;
    creature.angleDelta = 30.0f;
    creature.Insert(Creature({1.0f, 1.0f}, 10.0f, 5), 0, false, false);
    NetworkTransformData newest = Creature({7.0f, 8.0f}, 120.0f, 9, Anim::roar, true);
    newest.dangerType = NetworkTransformData::DangerType::safe;
    creature.Insert(newest, 5, false, false);
    PlayerInterpolationOutput output;
    EXPECT_TRUE(creature.Step(output, 16));
    EXPECT_EQ(creature.transform().position(), engine::Vector3(7.0f, 8.0f, 0.0f));
    // The angleDelta of 30 is not added on this path; with it the rotation would read 150.
    EXPECT_NEAR(creature.transform().eulerAngles().z, 120.0f, 1e-3f);
    EXPECT_EQ(output,
              (PlayerInterpolationOutput{9, 2.0f, 1.0f, Anim::roar, {}, true, NetworkTransformData::DangerType::safe}));
}

TEST_F(VariantsTest, AMarkersFlagsChangeOnlyWhenItsBlendIsComplete) {
    auto& marker = Make<MapMarkerInterpolator>();
    const std::int32_t render = peer->IdealInterpolationTime() - 750;
    marker.Insert(MapObjectData({0.0f, 0.0f}, false, false), render, false, false);
    marker.Insert(MapObjectData({1.0f, 0.5f}, true, true), render + 100, false, false);
    MapMarkerInterpolator::MapMarkerInterpolationOutput output;
    marker.Step(output, 16);
    // Render times halfway and at 0.99 of the interval. Unlike the creature's discrete fields, the
    // flags do not switch past the middle.
    for (const std::int32_t step : {50, 49}) {
        peer->serverTime += step;
        EXPECT_TRUE(marker.Step(output, 16));
        EXPECT_FALSE(output.isMine);
        EXPECT_FALSE(output.isImmediately);
    }
    EXPECT_FLOAT_EQ(output.position.x, 0.99f);
    peer->serverTime += 1;
    EXPECT_TRUE(marker.Step(output, 16));
    EXPECT_TRUE(output.isMine);
    EXPECT_TRUE(output.isImmediately);
    EXPECT_EQ(output.position, Vector2(1.0f, 0.5f));
}

TEST_F(VariantsTest, AProjectileBlendsItsPosition) {
    auto& projectile = Make<SimpleProjectileInterpolator>();
    const std::int32_t render = peer->IdealInterpolationTime() - 100;
    projectile.Insert(SimpleProjectileTransformData({0.0f, 0.0f}), render, false, false);
    projectile.Insert(SimpleProjectileTransformData({-4.0f, 8.0f}), render + 100, false, false);
    SimpleProjectileInterpolator::SimpleProjectileInterpolationOutput output;
    projectile.Step(output, 16);
    peer->serverTime += 25;
    EXPECT_TRUE(projectile.Step(output, 16));
    // A quarter of the way: -4 * 0.25 = -1 and 8 * 0.25 = 2.
    EXPECT_EQ(output.position, Vector2(-1.0f, 2.0f));
}

TEST_F(VariantsTest, ACreatureStepAllocatesNothing) {
    auto& creature = Make<PlayerInterpolator>();
    std::int32_t stamp = peer->IdealInterpolationTime() - 100;
    for (int i = 0; i < 10; ++i)
        creature.Insert(Creature({static_cast<float>(i), 0.0f}, 10.0f * i, i), stamp += 100, false, false);
    PlayerInterpolationOutput output;
    creature.Step(output, 16);
    engine::testing::AllocationCounter count;
    for (int frame = 0; frame < 120; ++frame) {
        // Twenty insertions over 120 frames keep the newest stamp ahead of the render time, so
        // blending goes on while allocations are counted. The step also moves the transform, so
        // that write is covered too.
        if (frame % 6 == 0) creature.Insert(Creature({}, 0.0f, frame), stamp += 100, false, false);
        peer->serverTime += 16;
        creature.Step(output, 16);
    }
    EXPECT_EQ(count.allocations(), 0);
}

}  // namespace
