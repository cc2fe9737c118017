/*
 * Starts an engine for each test and lets the test build its world from small helpers, then
 * advance it by hand. Objects are placed first, then given bodies and colliders, and optionally a
 * probe that writes the contact calls it receives into the trace shared by the scene. A test reads
 * that trace after stepping, or reacts during a step through the probe's callbacks.
 */
#pragma once
// A headless engine with one running scene for physics tests, helpers to
// place bodies and colliders, and a component that records the contact
// hooks its object receives as "<object>.<hook>(<other object>)".

#include "engine/object/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Trace.h"

#include <functional>
#include <string>

namespace engine::testing {

// Each hook records first and calls its callback afterwards, so the trace line is already there
// whatever the callback then does to the scene.
class ContactProbe : public Component {
public:
    explicit ContactProbe(Trace& trace) : trace_(trace) {}

    // Callbacks are optional: an empty one is skipped. Collision stay and exit are recorded
    // without a callback.
    std::function<void(const Collision2D&)> onCollisionEnter;
    std::function<void(Collider2D&)> onTriggerEnter, onTriggerStay, onTriggerExit;
    // Copy of the latest collision from enter, stay or exit; trigger hooks leave it unchanged.
    Collision2D lastCollision;

protected:
    void OnCollisionEnter2D(const Collision2D& c) override {
        Record("OnCollisionEnter2D", c);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay2D(const Collision2D& c) override { Record("OnCollisionStay2D", c); }
    void OnCollisionExit2D(const Collision2D& c) override { Record("OnCollisionExit2D", c); }
    void OnTriggerEnter2D(Collider2D& other) override {
        Record("OnTriggerEnter2D", other);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay2D(Collider2D& other) override {
        Record("OnTriggerStay2D", other);
        if (onTriggerStay) onTriggerStay(other);
    }
    void OnTriggerExit2D(Collider2D& other) override {
        Record("OnTriggerExit2D", other);
        if (onTriggerExit) onTriggerExit(other);
    }

private:
    void Record(const char* hook, const Collision2D& c) {
        lastCollision = c;
        // A collision may have no other object, which is written as "-". For example, "ball"
        // entering "floor" gives "ball.OnCollisionEnter2D(floor)".
        trace_.Add(gameObject().name() + "." + hook + "(" + (c.gameObject() ? c.gameObject()->name() : "-") + ")");
    }
    void Record(const char* hook, Collider2D& other) {
        trace_.Add(gameObject().name() + "." + hook + "(" + other.gameObject().name() + ")");
    }

    Trace& trace_;
};

class PhysicsScene : public ::testing::Test {
protected:
    // A fixture that overrides this must call it before placing anything.
    void SetUp() override { h.Launch(); }

    // Places on the z = 0 plane, turned by `degrees` about the z axis.
    static GameObject& Place(const char* name, Vector2 at, float degrees = 0.0f) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition({at.x, at.y, 0.0f});
        object.transform().SetRotationZ(degrees);
        return object;
    }
    static Rigidbody2D& Body(GameObject& object, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto& body = object.AddComponent<Rigidbody2D>();
        body.SetBodyType(type);
        return body;
    }
    static CircleCollider2D& Circle(GameObject& object, float radius, bool trigger = false) {
        auto& circle = object.AddComponent<CircleCollider2D>();
        circle.SetRadius(radius);
        circle.SetIsTrigger(trigger);
        return circle;
    }
    static BoxCollider2D& Box(GameObject& object, Vector2 size, bool trigger = false) {
        auto& box = object.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return box;
    }
    // Not static like the other helpers, because the probe keeps a reference to this fixture's
    // trace.
    ContactProbe& Probe(GameObject& object) { return object.AddComponent<ContactProbe>(trace); }

    // Steps the world by hand `count` times at the single-player step.
    static void Steps(int count, float dt = 0.02f) {
        // Ten steps at the default advance the world by 0.2 seconds.
        for (int i = 0; i < count; ++i) Physics2D::Simulate(dt);
    }

    // Members are destroyed in reverse order, so the trace must stay declared before the engine.
    Trace trace;  // outlives the engine, whose shutdown may still record
    HeadlessEngine h;
};

}  // namespace engine::testing
