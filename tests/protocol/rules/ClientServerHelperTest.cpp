/*
 * Checks the geometry that decides whether a projectile may be launched at a target. World bounds,
 * aiming cone and launch radius are first tested one at a time, then through the combined call,
 * which uses all three. That call returns its verdict and reports the radius and end point through
 * output arguments, on refusal too.
 */
#include <gtest/gtest.h>

#include "protocol/rules/ClientServerHelper.h"

namespace {

using engine::Vector2;
using Vornak::Common::Miscellaneous::ClientServerHelper;

TEST(ClientServerHelperTest, TheWorldBorderIsInside) {
    const Vector2 world{100.0f, 100.0f};
    // The world is centred on the origin, so a size of 100 spans -50 to 50 with both ends
    // included. The last argument widens the bounds per axis: 1 on y lets -50.5 in.
    EXPECT_TRUE(ClientServerHelper::IsInsideWorld({50.0f, 0.0f}, world, {}));
    EXPECT_FALSE(ClientServerHelper::IsInsideWorld({50.001f, 0.0f}, world, {}));
    EXPECT_TRUE(ClientServerHelper::IsInsideWorld({-50.0f, -50.0f}, world, {}));
    EXPECT_FALSE(ClientServerHelper::IsInsideWorld({0.0f, -50.5f}, world, {}));
    EXPECT_TRUE(ClientServerHelper::IsInsideWorld({0.0f, -50.5f}, world, {0.0f, 1.0f}));
}

TEST(ClientServerHelperTest, ConeTestsTheAngleAgainstHalfTheCone) {
    const Vector2 c{3.0f, -2.0f};
    // A cone of 90 degrees allows 45 on either side. Offset (2, 1) lies at about 26.6 degrees, (0,
    // 1) at 90, and (1, 1) on the limit, which counts as inside.
    EXPECT_TRUE(ClientServerHelper::IsInsideInfCone(90.0f, c, {1.0f, 0.0f}, c + Vector2{2.0f, 1.0f}));
    EXPECT_FALSE(ClientServerHelper::IsInsideInfCone(90.0f, c, {1.0f, 0.0f}, c + Vector2{0.0f, 1.0f}));
    EXPECT_TRUE(ClientServerHelper::IsInsideInfCone(90.0f, c, {1.0f, 0.0f}, c + Vector2{1.0f, 1.0f}));
    EXPECT_TRUE(ClientServerHelper::IsInsideInfCone(0.0f, c, {1.0f, 0.0f}, c));  // the apex
    // Without a direction every point is at angle 0.
    EXPECT_TRUE(ClientServerHelper::IsInsideInfCone(0.0f, c, {}, c + Vector2{-5.0f, 0.0f}));
    EXPECT_FALSE(ClientServerHelper::IsInsideInfCone(-1.0f, c, {}, c + Vector2{-5.0f, 0.0f}));
}

TEST(ClientServerHelperTest, LaunchRadiusIsClampedBetweenRadiiThatGrowWithScale) {
    const Vector2 start{1.0f, 1.0f};
    // Distance 2 is raised to the minimum 3, and distance 7 already lies between 3 and 10. At
    // scale 0.5 the maximum is halfway from 10 to 20, so distance 30 becomes 15.
    EXPECT_EQ(ClientServerHelper::GetProjectileLaunchRadius(start, {3.0f, 1.0f}, 3, 5, 10, 20, 0), 3.0f);
    EXPECT_EQ(ClientServerHelper::GetProjectileLaunchRadius(start, {8.0f, 1.0f}, 3, 5, 10, 20, 0), 7.0f);
    EXPECT_EQ(ClientServerHelper::GetProjectileLaunchRadius(start, {31.0f, 1.0f}, 3, 5, 10, 20, 0.5f), 15.0f);
    // Scale is clamped, and the lower bound wins when the bounds cross.
    EXPECT_EQ(ClientServerHelper::GetProjectileLaunchRadius(start, {2.0f, 1.0f}, 3, 5, 10, 20, 7.0f), 5.0f);
    EXPECT_EQ(ClientServerHelper::GetProjectileLaunchRadius(start, {2.0f, 1.0f}, 8, 8, 4, 4, 0), 8.0f);
}

TEST(ClientServerHelperTest, ShortLaunchesMoveOutToTheMinimumRadius) {
    float radius = 0;
    Vector2 end;
    EXPECT_TRUE(
        ClientServerHelper::CanLaunchProjectile({0, 0}, {2, 0}, {1, 0}, 0, 60, 3, 5, 10, 20, {100, 100}, radius, end));
    EXPECT_EQ(radius, 3.0f);
    EXPECT_FLOAT_EQ(end.x, 3.0f);
    EXPECT_FLOAT_EQ(end.y, 0.0f);
}

TEST(ClientServerHelperTest, ALaunchOntoTheStartStaysThere) {
    float radius = 0;
    Vector2 end;
    EXPECT_TRUE(
        ClientServerHelper::CanLaunchProjectile({4, 4}, {4, 4}, {0, 1}, 0, 10, 3, 5, 10, 20, {100, 100}, radius, end));
    EXPECT_EQ(radius, 3.0f);
    // Start and target coincide, so there is no direction to push the end point along, although
    // the radius still reports 3.
    EXPECT_TRUE(end.Equals({4, 4}));
}

TEST(ClientServerHelperTest, OutsideTheWorldOrTheConeIsRefused) {
    float radius = 0;
    Vector2 end;
    EXPECT_FALSE(
        ClientServerHelper::CanLaunchProjectile({0, 0}, {60, 0}, {1, 0}, 0, 60, 3, 5, 10, 20, {100, 100}, radius, end));
    EXPECT_EQ(radius, 3.0f);  // minRadiusFrom, untouched by the scale
    EXPECT_TRUE(end.Equals({60, 0}));

    // Behind the launcher: clamped values are still reported.
    EXPECT_FALSE(ClientServerHelper::CanLaunchProjectile({0, 0}, {-30, 0}, {1, 0}, 0, 60, 3, 5, 10, 20, {100, 100},
                                                         radius, end));
    // Distance 30 is clamped to 10. The refusal comes from the angle, 180 degrees against a limit
    // of 30.
    EXPECT_EQ(radius, 10.0f);
    EXPECT_FLOAT_EQ(end.x, -10.0f);
}

}  // namespace
