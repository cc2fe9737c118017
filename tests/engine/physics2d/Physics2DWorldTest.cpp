// The world against raw Box2D, the body switches, transforms in and out,
// the collision matrix, and refused input.

#include "base/Exceptions.h"
#include "engine/math/Mathf.h"
#include "engine/object/LayerMask.h"
#include "engine/object/ObjectSystem.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"
#include "tests/engine/physics2d/PhysicsScene.h"
#include "tests/support/SourceTree.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

namespace engine {
namespace {

using testing::PhysicsScene;

// Drives the 2D physics world through its public calls and checks where bodies and shapes end up.
// One test runs the same boxes in a plain b2World beside the engine and compares the two; most
// others expect positions that follow from speed times elapsed time, at 0.02 seconds a step.
// Further tests cover kinematic bodies, transforms moved from outside, layer filtering, refused
// values and polygon paths. Bodies are reused within a test, so each block of steps goes on from
// where the last one ended. The final test loads the collision matrix from the source tree's
// assets.
class Physics2DWorldTest : public PhysicsScene {};

// One box's starting state, given to both worlds. Angles are in degrees, as the engine takes them,
// and are converted to radians for Box2D.
struct Start {
    Vector2 position;
    float degrees;
    Vector2 velocity;
    float degreesPerSecond;
    float drag;
    float mass;
};

// Boxes of 1×1 pushed into each other and into a static wall, with drag and spin.
const std::vector<Start> kStarts = {
    {{-3.0f, 0.0f}, 10.0f, {6.0f, 0.5f}, 90.0f, 0.5f, 1.0f},
    {{0.0f, 0.2f}, -20.0f, {-2.0f, 0.0f}, -45.0f, 2.0f, 2.0f},
    {{2.0f, -1.5f}, 0.0f, {0.0f, 4.0f}, 0.0f, 0.0f, 0.5f},
};

// Both worlds get the wall first and then the boxes in the same order, because the solver works
// through contacts one after another and its result depends on that order.
TEST_F(Physics2DWorldTest, StepsLikeRawBox2DWithDragInDegrees) {
    constexpr int kSteps = 60;
    constexpr float kDt = 0.02f;
    const b2Vec2 corners[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    // No gravity here, so the engine's world has to run without it as well for the y positions to
    // agree.
    b2World raw(b2Vec2(0.0f, 0.0f));
    {
        b2BodyDef def;
        def.position.Set(0.0f, 3.0f);
        b2Body* wall = raw.CreateBody(&def);
        b2PolygonShape shape;
        const b2Vec2 wallCorners[] = {{-4.0f, -0.5f}, {4.0f, -0.5f}, {4.0f, 0.5f}, {-4.0f, 0.5f}};
        shape.Set(wallCorners, 4);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.friction = 0.4f;
        wall->CreateFixture(&fixture);
    }
    std::vector<b2Body*> rawBodies;
    for (const Start& s : kStarts) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(s.position.x, s.position.y);
        def.angle = s.degrees * Mathf::Deg2Rad;
        def.linearVelocity.Set(s.velocity.x, s.velocity.y);
        def.angularVelocity = s.degreesPerSecond * Mathf::Deg2Rad;
        def.linearDamping = s.drag;
        // This test sets neither angular drag nor friction on the engine's side, so the 0.05 here
        // and the 0.4 of the fixtures have to match what its bodies and colliders already carry.
        def.angularDamping = 0.05f;
        b2Body* body = raw.CreateBody(&def);
        b2PolygonShape shape;
        shape.Set(corners, 4);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = s.mass;  // unit area
        fixture.friction = 0.4f;
        body->CreateFixture(&fixture);
        rawBodies.push_back(body);
    }

    Box(Place("wall", {0.0f, 3.0f}), {8.0f, 1.0f});
    std::vector<Rigidbody2D*> bodies;
    for (const Start& s : kStarts) {
        GameObject& object = Place("box", s.position, s.degrees);
        Rigidbody2D& body = Body(object);
        // Mass, drag and velocities are set before the collider is added, so attaching a shape
        // must not reset them.
        body.SetMass(s.mass);
        body.SetDrag(s.drag);
        body.SetVelocity(s.velocity);
        body.SetAngularVelocity(s.degreesPerSecond);
        Box(object, {1.0f, 1.0f});
        bodies.push_back(&body);
    }

    for (int i = 0; i < kSteps; ++i) {
        // 8 velocity and 3 position iterations. The engine's step needs the same counts, as they
        // change how far contacts are resolved.
        raw.Step(kDt, 8, 3);
        Physics2D::Simulate(kDt);
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const b2Body& expected = *rawBodies[i];
        const Rigidbody2D& body = *bodies[i];
        EXPECT_NEAR(body.position().x, expected.GetPosition().x, 1e-4f) << i;
        EXPECT_NEAR(body.position().y, expected.GetPosition().y, 1e-4f) << i;
        // Turning radians into degrees multiplies a rounding difference by about 57.3, which the
        // wider tolerance allows for.
        EXPECT_NEAR(body.rotation(), expected.GetAngle() * Mathf::Rad2Deg, 1e-2f) << i;
        EXPECT_NEAR(body.angularVelocity(), expected.GetAngularVelocity() * Mathf::Rad2Deg, 1e-2f) << i;
        // The transform shows the body's pose.
        EXPECT_NEAR(body.transform().position().x, expected.GetPosition().x, 1e-4f) << i;
        EXPECT_NEAR(body.transform().rotationZ(), expected.GetAngle() * Mathf::Rad2Deg, 1e-2f) << i;
    }
    // Two worlds that never stepped would also agree, so this asks for a real displacement.
    EXPECT_GT(std::abs(bodies[0]->position().x - kStarts[0].position.x), 1.0f) << "the scene did move";
}

TEST_F(Physics2DWorldTest, DragFollowsTheDampingFormula) {
    GameObject& object = Place("body", {0.0f, 0.0f});
    auto& body = Body(object);
    Circle(object, 0.5f);
    body.SetDrag(15.0f);
    body.SetVelocity({10.0f, 0.0f});
    Steps(1);
    // 10 / (1 + 0.02 × 15) = 10 / 1.3, about 7.69. A single step is taken because each further one
    // would divide again.
    EXPECT_NEAR(body.velocity().x, 10.0f / (1.0f + 0.02f * 15.0f), 1e-4f);
}

TEST_F(Physics2DWorldTest, TheFixedStepDrivesTheWorld) {
    h.engine().clock().SetFixedDeltaTime(0.1f);  // the multiplayer scene's step
    GameObject& object = Place("body", {0.0f, 0.0f});
    Body(object).SetVelocity({1.0f, 0.0f});
    Circle(object, 0.5f);
    // The number of fixed steps that 30 frames bring is read from the clock, not assumed; at speed
    // 1 each of them adds 0.1 to x.
    const std::int64_t before = h.engine().clock().fixedStepCount();
    h.Step(30);
    const auto steps = static_cast<float>(h.engine().clock().fixedStepCount() - before);
    // With no step at all the position check would pass as 0 against 0.
    EXPECT_GT(steps, 0.0f);
    EXPECT_NEAR(object.transform().position().x, steps * 0.1f, 1e-4f);
}

TEST_F(Physics2DWorldTest, KinematicSwitchKeepsTheVelocity) {
    GameObject& object = Place("body", {0.0f, 0.0f});
    auto& body = Body(object);
    Circle(object, 0.5f);
    body.SetVelocity({2.0f, 0.0f});
    body.SetIsKinematic(true);
    EXPECT_EQ(body.bodyType(), RigidbodyType2D::Kinematic);
    body.AddForce({1000.0f, 0.0f});  // forces do not move kinematic bodies
    Steps(10);
    // 2 units a second × 0.02 × 10 steps = 0.4, so neither the switch nor the force changed the
    // speed.
    EXPECT_NEAR(body.position().x, 0.4f, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5f);

    // A kinematic body pushes through static colliders and is not stopped by dynamic ones.
    GameObject& wall = Place("wall", {1.0f, 0.0f});
    // The wall covers x from 0.75 to 1.25, and the circle at 0.4 with radius 0.5 already reaches
    // into it.
    Box(wall, {0.5f, 4.0f});
    Steps(10);
    // Another 0.4 in spite of the overlap.
    EXPECT_NEAR(body.position().x, 0.8f, 1e-4f);

    body.SetIsKinematic(false);
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5f) << "back to dynamic, still moving";
    body.SetVelocity({});
    Steps(5);
    // The body is dynamic again and still overlaps the wall, so the check only asks for less than
    // the old speed, not for rest.
    EXPECT_LT(std::abs(body.velocity().x), 2.0f);
}

// Box2D moves a body at most 2 units a step, so the targets stay nearer.
TEST_F(Physics2DWorldTest, MovePositionArrivesWithinOneStepAndKeepsTheVelocity) {
    GameObject& object = Place("body", {0.0f, 0.0f});
    auto& body = Body(object, RigidbodyType2D::Kinematic);
    Circle(object, 0.5f);
    body.SetVelocity({1.0f, 0.0f});
    // The way to the target is about 1.8 long, within that limit. Velocity alone would bring x to
    // only 0.02; the target decides this one step, and the velocity reads 1 again afterwards.
    body.MovePosition({1.5f, -1.0f});
    body.MoveRotation(90.0f);
    Steps(1);
    EXPECT_NEAR(body.position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(body.position().y, -1.0f, 1e-4f);
    EXPECT_NEAR(body.rotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(object.transform().rotationZ(), 90.0f, 1e-3f);
}

TEST_F(Physics2DWorldTest, MovingAnObjectOrItsParentMovesItsShapes) {
    GameObject& parent = Place("parent", {0.0f, 0.0f});
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto& childCircle = Circle(child, 0.25f);
    GameObject& mover = Place("mover", {0.0f, 0.0f});
    auto& body = Body(mover);
    Circle(mover, 0.25f);
    body.SetVelocity({0.0f, 1.0f});

    parent.transform().SetPosition({5.0f, 0.0f, 0.0f});
    parent.transform().SetRotationZ(90.0f);  // the child now sits at (5, 1)
    // Asked without a step in between: a query has to see shapes where their transforms are now,
    // not where the last step left them.
    EXPECT_EQ(Physics2D::OverlapPoint({5.0f, 1.0f}), &childCircle);
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 0.0f}), nullptr);

    // A moved body teleports and keeps its velocity; the step's own write-back does not teleport it.
    mover.transform().SetPosition({-5.0f, 0.0f, 0.0f});
    Steps(10);
    EXPECT_NEAR(body.position().x, -5.0f, 1e-4f);
    // 1 × 0.02 × 10 = 0.2, so the velocity outlived the teleport.
    EXPECT_NEAR(body.position().y, 0.2f, 1e-4f);
    EXPECT_NEAR(body.velocity().y, 1.0f, 1e-5f);

    // Scale reaches the shapes too.
    child.transform().SetLocalScale({4.0f, 4.0f, 1.0f});
    // The radius grows from 0.25 to 1 around (5, 1) and reaches y = 2; before the scaling it ended
    // at 1.25.
    EXPECT_EQ(Physics2D::OverlapPoint({5.0f, 1.9f}), &childCircle);

    // Put under a body, a static collider moves with it from then on.
    EXPECT_EQ(childCircle.attachedRigidbody(), nullptr);
    // The child keeps its world place, some 10 units away from the body it now belongs to.
    child.transform().SetParent(&mover.transform());
    Steps(1);
    EXPECT_EQ(childCircle.attachedRigidbody(), &body);
    // Measured after the step that attached the collider, so the ten steps that follow account for
    // the whole 0.2.
    const Vector2 before = childCircle.bounds().center();
    Steps(10);
    EXPECT_NEAR(childCircle.bounds().center().y - before.y, 0.2f, 1e-3f);
}

TEST_F(Physics2DWorldTest, CollisionMatrixAndIgnoredPairsKeepBodiesApart) {
    h.engine().objects().layers().SetLayerName(8, "Player");
    h.engine().objects().layers().SetLayerName(9, "Terrain");
    // The file is written with its extension but loaded by name without it.
    h.WriteAsset("Physics/CollisionMatrix.json", R"({"ignore": [["Player", "Terrain"]]})");
    Physics2D::LoadLayerCollisionMatrix("Physics/CollisionMatrix");
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9));
    // One pair in the file counts both ways round.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
    // A set bit means that the layers collide: only bit 9 is clear.
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(8), ~(1 << 9));

    // A creature on "Player" passes through a wall on "Terrain" until either changes layer.
    GameObject& wall = Place("wall", {1.0f, 0.0f});
    wall.SetLayer(9);
    auto& wallBox = Box(wall, {0.2f, 4.0f});
    GameObject& creature = Place("creature", {0.0f, 0.0f});
    creature.SetLayer(8);
    auto& body = Body(creature);
    auto& creatureCircle = Circle(creature, 0.25f);
    body.SetVelocity({5.0f, 0.0f});
    Steps(20);
    // 5 × 0.02 × 20 = 2 units of travel, past a wall that covers x from 0.9 to 1.1.
    EXPECT_GT(body.position().x, 1.5f);

    body.SetVelocity({-5.0f, 0.0f});
    // The layer changes on a collider that already exists, so its filter has to be renewed. Layers
    // 0 and 9 are not an ignored pair.
    creature.SetLayer(0);
    Steps(20);
    // Unhindered the body would be back near 0; against the wall's right face it rests at about
    // 1.1 + 0.25 = 1.35.
    EXPECT_GT(body.position().x, 1.0f) << "stopped by the wall from now on";

    Physics2D::IgnoreCollision(creatureCircle, wallBox);
    // Asked with the two colliders swapped, since the pair has no order.
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(wallBox, creatureCircle));
    // Set again because the wall took the speed away.
    body.SetVelocity({-5.0f, 0.0f});
    Steps(20);
    // Two units to the left of about 1.35 ends near -0.65, well beyond the wall.
    EXPECT_LT(body.position().x, 0.9f) << "the ignored pair passes";

    struct Bad {
        const char* json;
        const char* message;
    };
    // An unknown layer name, a pair with one name missing and text that is not JSON; each message
    // has to say what was wrong.
    for (const Bad& bad : {Bad{R"({"ignore": [["Player", "Water2"]]})", "Water2"},
                           Bad{R"({"ignore": [["Player"]]})", "two layer names"}, Bad{"[", "not a JSON object"}}) {
        try {
            h.engine().physics2d().LoadCollisionMatrix(bad.json);
            // Reached only when the load did not throw.
            ADD_FAILURE() << bad.json;
        } catch (const base::ArgumentException& error) {
            EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9)) << "a failed load keeps the matrix";
    EXPECT_THROW(Physics2D::LoadLayerCollisionMatrix("Physics/Missing"), base::ArgumentException);
}

TEST_F(Physics2DWorldTest, BadInputIsRefusedAndTheWorldGoesOn) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    GameObject& object = Place("body", {0.0f, 0.0f});
    auto& body = Body(object);
    auto& circle = Circle(object, 0.5f);
    body.SetVelocity({1.0f, 0.0f});

    // From here to the zero-width box come ten refused calls, each logging one error and leaving
    // the earlier value in force.
    body.SetVelocity({nan, 0.0f});
    body.SetPosition({inf, 0.0f});
    body.SetRotation(nan);
    body.SetAngularVelocity(inf);
    body.MovePosition({0.0f, nan});
    circle.SetRadius(0.0f);
    circle.SetRadius(-1.0f);
    auto& polygon = Place("polygon", {10.0f, 0.0f}).AddComponent<PolygonCollider2D>();
    // Three entries but only two distinct points.
    const std::vector<Vector2> twoPoints = {{0, 0}, {1, 0}, {1, 0}};
    // Four distinct points on one line, which enclose no area.
    const std::vector<Vector2> flat = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    polygon.SetPath(0, twoPoints);
    polygon.SetPath(0, flat);
    Box(Place("box", {-10.0f, 0.0f}), {0.0f, 1.0f});

    EXPECT_EQ(h.LoggedMessages(LogType::Error).size(), 10u);
    Steps(10);
    // The velocity of 1 set before the bad calls still holds: 1 × 0.02 × 10 = 0.2.
    EXPECT_NEAR(body.position().x, 0.2f, 1e-4f);
    EXPECT_EQ(circle.radius(), 0.5f);
    EXPECT_EQ(polygon.GetPath(0).size(), 4u) << "the previous path stays";

    // A non-finite transform is refused by the body, which keeps its place.
    object.transform().SetPosition({nan, 0.0f, 0.0f});
    Steps(1);
    // One more step of 0.02 from 0.2; the refused transform neither moved nor stopped the body.
    EXPECT_NEAR(body.position().x, 0.22f, 1e-4f);

    // A step that is not finite would make every body NaN for good: refused.
    h.ClearLog();
    // The log was cleared just before, so the three errors counted next are one for each refused
    // step.
    for (const float step : {inf, -inf, nan}) Physics2D::Simulate(step);
    EXPECT_EQ(h.LoggedMessages(LogType::Error).size(), 3u);
    EXPECT_NEAR(body.position().x, 0.22f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(body.position().x, 0.24f, 1e-4f);
}

TEST_F(Physics2DWorldTest, PolygonPathsChangeAtRunTimeAndTriggersSenseTheirWholeArea) {
    auto& polygon = Place("polygon", {0.0f, 0.0f}).AddComponent<PolygonCollider2D>();
    // Eight corners: a base from y = -1 to 0 and two arms up to y = 1, with a gap between x = -1
    // and 1. The square adds four, which makes the total of 12.
    const std::vector<Vector2> u = {{-2, -1}, {2, -1}, {2, 1}, {1, 1}, {1, 0}, {-1, 0}, {-1, 1}, {-2, 1}};
    const std::vector<Vector2> square = {{5, 5}, {6, 5}, {6, 6}, {5, 6}};
    polygon.SetPaths({u, square});
    EXPECT_EQ(polygon.pathCount(), 2);
    EXPECT_EQ(polygon.GetTotalPointCount(), 12);
    EXPECT_EQ(polygon.shapeCount(), 2) << "one chain per solid path";
    polygon.SetIsTrigger(true);
    // A simple polygon with n corners gives n - 2 triangles: 6 for the U and 2 for the square.
    EXPECT_EQ(polygon.shapeCount(), 6 + 2) << "a trigger is cut into triangles";

    std::array<Ref<Collider2D>, 2> hits;
    // The small circle lies wholly inside the arm and touches no edge, so only a filled shape can
    // report it; chains have no inside.
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({-1.5f, 0.5f}, 0.1f, hits), 1) << "in the U's arm";
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0.0f, 0.5f}, 0.1f, hits), 0) << "in the U's gap";
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({5.5f, 5.5f}, 0.1f, hits), 1);

    // Cutting the count to 1 drops the second path, the square, and its shapes go at once, without
    // a step.
    polygon.SetPathCount(1);
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({5.5f, 5.5f}, 0.1f, hits), 0);
    const Bounds bounds = polygon.bounds();
    // The tolerance leaves room for the thin margin Box2D puts around its shapes.
    EXPECT_NEAR(bounds.min().x, -2.0f, 0.02f);
    EXPECT_NEAR(bounds.max().y, 1.0f, 0.02f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Runs without the fixture, because the engine has to be pointed at the source tree's assets when
// it is constructed.
TEST(CollisionMatrixAssetTest, TheAuthoredMatrixLoadsOverTheGamesLayers) {
    testing::HeadlessEngine::Options options;
    options.assetsPath = testing::SourceDir() / "assets";
    testing::HeadlessEngine h(options);
    LayerNames& layers = h.engine().objects().layers();
    // The matrix refers to layers by name and an unknown name is refused, so the names are set
    // before it loads.
    layers.SetLayerName(8, "Player");
    layers.SetLayerName(9, "Terrain");
    layers.SetLayerName(10, "Detection");
    layers.SetLayerName(11, "Pickupable");
    h.Launch();
    Physics2D::LoadLayerCollisionMatrix("Physics/CollisionMatrix");
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(10, 8)) << "detection senses creatures";
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(10, 9));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9)) << "creatures hit terrain";
}

}  // namespace
}  // namespace engine
