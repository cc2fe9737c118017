// Contact and trigger callbacks: their sequence over steps, who receives
// them, their points and normals, and changes made while they are delivered.

#include "engine/object/LayerMask.h"
#include "engine/object/ObjectSystem.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/physics2d/PhysicsScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::PhysicsScene;

class ContactCallbackTest : public PhysicsScene {};

// Runs `steps` steps and returns, per step that recorded anything, "step: entries".
std::vector<std::string> StepAndTrace(testing::Trace& trace, int steps) {
    std::vector<std::string> seen;
    for (int i = 1; i <= steps; ++i) {
        Physics2D::Simulate(0.02f);
        for (const std::string& entry : trace.Take()) seen.push_back(std::to_string(i) + ": " + entry);
    }
    return seen;
}

TEST_F(ContactCallbackTest, TriggerEntersStaysEveryStepAndExitsOnce) {
    // A circle of 0.5 crosses a trigger circle of 0.5 at 0.2 per step; they
    // overlap while the centres are less than 1 apart (x from -0.9 to 0.9).
    GameObject& sensor = Place("sensor", {0.0f, 0.0f});
    Circle(sensor, 0.5f, true);
    Probe(sensor);
    GameObject& mover = Place("mover", {-3.1f, 0.0f});
    Body(mover).SetVelocity({10.0f, 0.0f});
    // The mover's collider sits on a child: the child and the body's object both hear.
    GameObject& shape = GameObject::Create("shape", &mover.transform());
    Circle(shape, 0.5f);
    Probe(shape);
    Probe(mover);

    std::vector<std::string> expected;
    // Box2D finds the overlap of a step's start poses: one step late.
    expected.push_back("12: sensor.OnTriggerEnter2D(shape)");
    expected.push_back("12: shape.OnTriggerEnter2D(sensor)");
    expected.push_back("12: mover.OnTriggerEnter2D(sensor)");
    for (int step = 13; step <= 21; ++step) {
        for (const char* who :
             {"sensor.OnTriggerStay2D(shape)", "shape.OnTriggerStay2D(sensor)", "mover.OnTriggerStay2D(sensor)"}) {
            expected.push_back(std::to_string(step) + ": " + who);
        }
    }
    expected.push_back("22: sensor.OnTriggerExit2D(shape)");
    expected.push_back("22: shape.OnTriggerExit2D(sensor)");
    expected.push_back("22: mover.OnTriggerExit2D(sensor)");
    EXPECT_EQ(StepAndTrace(trace, 30), expected);
}

TEST_F(ContactCallbackTest, CollisionCarriesPointsAndNormalsFromEachSide) {
    GameObject& wall = Place("wall", {2.0f, 0.0f});
    Box(wall, {1.0f, 4.0f});
    auto& wallProbe = Probe(wall);
    GameObject& mover = Place("mover", {0.0f, 0.0f});
    Box(mover, {1.0f, 1.0f});
    Body(mover).SetVelocity({5.0f, 0.0f});
    auto& moverProbe = Probe(mover);

    const std::vector<std::string> seen = StepAndTrace(trace, 12);
    ASSERT_GE(seen.size(), 2u);
    // The wall's collider was enabled first: its side first.
    EXPECT_NE(seen[0].find("wall.OnCollisionEnter2D(mover)"), std::string::npos) << seen[0];
    EXPECT_NE(seen[1].find("mover.OnCollisionEnter2D(wall)"), std::string::npos) << seen[1];

    const Collision2D& hit = moverProbe.lastCollision;
    EXPECT_EQ(hit.otherCollider(), mover.GetComponent<Collider2D>());
    EXPECT_EQ(hit.collider(), wall.GetComponent<Collider2D>());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.otherRigidbody(), mover.GetComponent<Rigidbody2D>());
    ASSERT_EQ(hit.contactCount(), 2);  // face to face: two points
    for (const ContactPoint2D& p : hit.contacts()) {
        EXPECT_NEAR(p.normal.x, -1.0f, 1e-4f) << "the wall pushes the mover back";
        EXPECT_NEAR(p.point.x, 1.5f, 0.05f);
    }
    ASSERT_EQ(wallProbe.lastCollision.contactCount(), 2);
    EXPECT_NEAR(wallProbe.lastCollision.GetContact(0).normal.x, 1.0f, 1e-4f);
}

TEST_F(ContactCallbackTest, HandlersMayDestroyAndRelayerWhatTheyTouch) {
    h.engine().objects().layers().SetLayerName(8, "Ghost");
    Physics2D::IgnoreLayerCollision(8, 0);
    GameObject& sensor = Place("sensor", {0.0f, 0.0f});
    Circle(sensor, 1.0f, true);
    auto& probe = Probe(sensor);
    GameObject& a = Place("a", {0.0f, 0.5f});
    Body(a);
    Circle(a, 0.25f);
    GameObject& b = Place("b", {0.0f, -0.5f});
    Body(b);
    Circle(b, 0.25f);
    Probe(b);
    // a's enter destroys b at once (b's own enter is then never announced)
    // and moves a to a layer the sensor ignores.
    probe.onTriggerEnter = [&](Collider2D& other) {
        if (&other.gameObject() != &a) return;
        Object::DestroyImmediate(&b);
        a.SetLayer("Ghost");
    };

    // Pairs new in the same step come in collider order: a before b.
    EXPECT_EQ(StepAndTrace(trace, 3),
              (std::vector<std::string>{"1: sensor.OnTriggerEnter2D(a)", "2: sensor.OnTriggerExit2D(a)"}));
}

TEST_F(ContactCallbackTest, ALeavingColliderReportsItsExitOnceAtOnce) {
    GameObject& sensor = Place("sensor", {0.0f, 0.0f});
    auto& sensorCollider = Circle(sensor, 1.0f, true);
    Probe(sensor);
    GameObject& a = Place("a", {0.5f, 0.0f});
    Body(a);
    Circle(a, 0.25f);
    Probe(a);
    StepAndTrace(trace, 2);  // entered

    sensorCollider.SetEnabled(false);
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"sensor.OnTriggerExit2D(a)", "a.OnTriggerExit2D(sensor)"}));
    EXPECT_TRUE(StepAndTrace(trace, 3).empty()) << "no second exit while disabled";

    sensorCollider.SetEnabled(true);
    EXPECT_EQ(StepAndTrace(trace, 1),
              (std::vector<std::string>{"1: sensor.OnTriggerEnter2D(a)", "1: a.OnTriggerEnter2D(sensor)"}));

    // Destroyed: the other side hears the exit at once, while a is still alive.
    auto& probe = *sensor.GetComponent<testing::ContactProbe>();
    bool sawAlive = false;
    probe.onTriggerExit = [&](Collider2D& other) { sawAlive = Object::IsAlive(&other); };
    Object::DestroyImmediate(&a);
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"sensor.OnTriggerExit2D(a)"}));
    EXPECT_TRUE(sawAlive);
    EXPECT_TRUE(StepAndTrace(trace, 2).empty());
}

TEST_F(ContactCallbackTest, KinematicBodiesReportStaticContactsOnlyWithFullKinematicContacts) {
    GameObject& wall = Place("wall", {0.0f, 0.0f});
    Box(wall, {1.0f, 1.0f});
    Probe(wall);
    GameObject& replica = Place("replica", {0.5f, 0.0f});
    auto& body = Body(replica, RigidbodyType2D::Kinematic);
    Circle(replica, 0.5f);
    Probe(replica);

    EXPECT_TRUE(StepAndTrace(trace, 2).empty());
    body.SetUseFullKinematicContacts(true);
    const std::vector<std::string> seen = StepAndTrace(trace, 2);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "1: wall.OnCollisionEnter2D(replica)");
    EXPECT_EQ(seen[2], "2: wall.OnCollisionStay2D(replica)");
    EXPECT_NEAR(replica.GetComponent<testing::ContactProbe>()->lastCollision.GetContact(0).normal.x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
