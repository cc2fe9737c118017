// One physics step of a single-player sized world through our layer, next to
// the same scene built on Box2D directly (the reference) in the same run:
// 300 dynamic creature bodies (a 1×1 box and a circle sensor of radius 2
// each), 1,000 static obstacles (the world's four walls and boxes and
// circles inside) and 300 static trigger circles, in a 128 × 128 world,
// stepped at 0.02 s. Creatures listen for their contact enters, as the game's
// do. Every 50 steps the creatures get a fresh velocity in both worlds, so
// that they never come to rest.

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/ManualClockSource.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Times one step of the same scene twice, once built with Box2D calls and once with the engine's
// components, so that the difference shows what the layer costs. Layout() supplies one set of
// positions, sizes and velocities, and each benchmark builds its world from it before its timed
// loop. The loops share the kick schedule and step length. Only the layer's side delivers contact
// enters to a listener. A change to shapes, damping or kicks has to be made on both sides, or the
// times stop being comparable.
constexpr int kCreatures = 300;
constexpr int kObstacles = 1000;
constexpr int kTriggers = 300;
constexpr float kHalfWorld = 64.0f;
constexpr float kStep = 0.02f;
constexpr int kKickEvery = 50;

// One body to create, for either benchmark. The use of size depends on the list: an obstacle
// circle halves it, so 2.0 gives radius 1.0, while a trigger takes it as the radius itself.
struct Placement {
    engine::Vector2 at;
    float size;  // side of a box, or radius of a circle
    bool circle;
};

struct SceneLayout {
    std::vector<Placement> creatures, obstacles, triggers;
    std::vector<std::vector<engine::Vector2>> kicks;  // per kick, per creature
};

// Built on the first call and kept for the whole process, so both benchmarks, and the repeated
// runs Google Benchmark makes to settle its iteration count, get the same scene.
const SceneLayout& Layout() {
    static const SceneLayout layout = [] {
        SceneLayout l;
        // The fixed seed repeats the same draws in each run. They share one generator, so adding
        // or reordering a draw shifts the values after it.
        std::mt19937 random(1234);
        // Centres stay within ±62. The walls are 1 thick around ±64, so their inner faces are at
        // 63.5, and the largest obstacle, reaching 1 from its centre, ends at 63.
        std::uniform_real_distribution<float> place(-kHalfWorld + 2.0f, kHalfWorld - 2.0f);
        std::uniform_real_distribution<float> size(0.5f, 2.0f);
        std::uniform_real_distribution<float> speed(-4.0f, 4.0f);
        for (int i = 0; i < kCreatures; ++i) l.creatures.push_back({{place(random), place(random)}, 1.0f, false});
        // The four walls, then obstacles.
        l.obstacles.push_back({{0.0f, kHalfWorld}, 0.0f, false});
        l.obstacles.push_back({{0.0f, -kHalfWorld}, 0.0f, false});
        l.obstacles.push_back({{kHalfWorld, 0.0f}, 0.0f, false});
        l.obstacles.push_back({{-kHalfWorld, 0.0f}, 0.0f, false});
        // Starts at 4 because the walls fill 0 to 3 and count towards kObstacles. Even indices
        // become circles, odd ones boxes.
        for (int i = 4; i < kObstacles; ++i)
            l.obstacles.push_back({{place(random), place(random)}, size(random), i % 2 == 0});
        for (int i = 0; i < kTriggers; ++i) l.triggers.push_back({{place(random), place(random)}, size(random), true});
        for (int k = 0; k < 8; ++k) {
            std::vector<engine::Vector2> kick;
            for (int i = 0; i < kCreatures; ++i) kick.push_back({speed(random), speed(random)});
            l.kicks.push_back(std::move(kick));
        }
        return l;
    }();
    return layout;
}

// The walls are long thin boxes; size 0 marks them.
engine::Vector2 BoxSize(const Placement& p, std::size_t index) {
    if (p.size > 0.0f) return {p.size, p.size};
    // Relies on the order in Layout(): walls 0 and 1 are top and bottom, 128 × 1, and 2 and 3 the
    // sides, 1 × 128.
    return index < 2 ? engine::Vector2(2.0f * kHalfWorld, 1.0f) : engine::Vector2(1.0f, 2.0f * kHalfWorld);
}

// ---- the reference: Box2D directly -------------------------------------------------

b2Fixture* AddBox(b2Body& body, engine::Vector2 size, bool sensor) {
    b2PolygonShape shape;
    shape.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = sensor;
    def.friction = engine::PhysicsWorld2D::kShapeFriction;
    def.density = engine::PhysicsWorld2D::kShapeDensity;
    def.restitution = engine::PhysicsWorld2D::kShapeRestitution;
    // Box2D clones the shape into the fixture, so the local one may go out of scope afterwards.
    return body.CreateFixture(&def);
}

b2Fixture* AddCircle(b2Body& body, float radius, bool sensor) {
    b2CircleShape shape;
    shape.m_radius = radius;
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = sensor;
    def.friction = engine::PhysicsWorld2D::kShapeFriction;
    def.density = engine::PhysicsWorld2D::kShapeDensity;
    def.restitution = engine::PhysicsWorld2D::kShapeRestitution;
    return body.CreateFixture(&def);
}

// The body's mass set to 1 with the shapes' inertia scaled alike, as Rigidbody2D does.
void SetUnitMass(b2Body& body) {
    b2MassData data;
    body.GetMassData(&data);
    // Inertia goes first, as it needs the old mass: mass 4 and inertia 6 become 1 and 1.5. The
    // mass must not be zero here.
    data.I /= data.mass;
    data.mass = 1.0f;
    body.SetMassData(&data);
}

void BM_Reference_Box2DStep(benchmark::State& state) {
    const SceneLayout& l = Layout();
    b2World world(b2Vec2(0.0f, 0.0f));
    std::vector<b2Body*> creatures;
    for (const Placement& p : l.creatures) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(p.at.x, p.at.y);
        def.linearDamping = 0.2f;
        def.angularDamping = 0.05f;
        b2Body* body = world.CreateBody(&def);
        AddBox(*body, {1.0f, 1.0f}, false);
        AddCircle(*body, 2.0f, true);
        // Has to follow both fixtures: creating one with a density recomputes the body's mass from
        // its shapes, sensors included, and would undo this.
        SetUnitMass(*body);
        creatures.push_back(body);
    }
    for (std::size_t i = 0; i < l.obstacles.size(); ++i) {
        const Placement& p = l.obstacles[i];
        b2BodyDef def;
        def.position.Set(p.at.x, p.at.y);
        b2Body* body = world.CreateBody(&def);
        if (p.circle) {
            AddCircle(*body, p.size * 0.5f, false);
        } else {
            AddBox(*body, BoxSize(p, i), false);
        }
    }
    for (const Placement& p : l.triggers) {
        b2BodyDef def;
        def.position.Set(p.at.x, p.at.y);
        AddCircle(*world.CreateBody(&def), p.size, true);
    }
    long step = 0;
    for (auto _ : state) {
        // step is already incremented when the kick is picked: the check passes at 0, 50 and 100,
        // and the index comes from 1, 51 and 101, giving kicks 0, 1 and 2. After 400 steps it
        // wraps to kick 0.
        if (step++ % kKickEvery == 0) {
            const auto& kick = l.kicks[static_cast<std::size_t>(step / kKickEvery) % l.kicks.size()];
            for (std::size_t i = 0; i < creatures.size(); ++i) creatures[i]->SetLinearVelocity({kick[i].x, kick[i].y});
        }
        world.Step(kStep, engine::PhysicsWorld2D::kVelocityIterations, engine::PhysicsWorld2D::kPositionIterations);
    }
    benchmark::DoNotOptimize(creatures.front()->GetPosition());
    // Read once after the loop. Box2D counts pairs whose bounding boxes overlap, touching or not,
    // so similar values show that both worlds carry a similar load.
    state.counters["contacts"] = world.GetContactCount();
}
BENCHMARK(BM_Reference_Box2DStep)->Unit(benchmark::kMicrosecond);

// ---- our layer --------------------------------------------------------------------

class Creature : public engine::Component {
public:
    long contacts = 0;

private:
    // Both kinds of enter just count, so the handlers add little to the cost of delivering them.
    void OnCollisionEnter2D(const engine::Collision2D&) override { ++contacts; }
    void OnTriggerEnter2D(engine::Collider2D&) override { ++contacts; }
};

void BM_Layer_PhysicsStep(benchmark::State& state) {
    const SceneLayout& l = Layout();
    // Filled by the scene builder and read by the loop. Declared before the engine, so it outlives
    // it and the builder's captured reference stays valid.
    std::vector<engine::Rigidbody2D*> creatures;
    engine::EngineSettings settings;
    settings.logToConsole = false;
    settings.application.persistentDataPath = "/tmp/vornak-bench/persistent";
    settings.application.temporaryCachePath = "/tmp/vornak-bench/cache";
    engine::Engine engine(std::move(settings), std::make_unique<engine::ManualClockSource>());
    engine.scenes().Register("Bench", [&](engine::Scene) {
        using engine::GameObject;
        for (const Placement& p : l.creatures) {
            GameObject& object = GameObject::Create("creature");
            object.transform().SetPosition({p.at.x, p.at.y, 0.0f});
            auto& body = object.AddComponent<engine::Rigidbody2D>();
            body.SetDrag(0.2f);
            object.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, 1.0f});
            auto& sensor = object.AddComponent<engine::CircleCollider2D>();
            sensor.SetRadius(2.0f);
            sensor.SetIsTrigger(true);
            object.AddComponent<Creature>();
            creatures.push_back(&body);
        }
        // Indexed, not ranged, because BoxSize tells the walls' direction by their place in the
        // list.
        for (std::size_t i = 0; i < l.obstacles.size(); ++i) {
            const Placement& p = l.obstacles[i];
            GameObject& object = GameObject::Create("obstacle");
            object.transform().SetPosition({p.at.x, p.at.y, 0.0f});
            if (p.circle) {
                object.AddComponent<engine::CircleCollider2D>().SetRadius(p.size * 0.5f);
            } else {
                object.AddComponent<engine::BoxCollider2D>().SetSize(BoxSize(p, i));
            }
        }
        for (const Placement& p : l.triggers) {
            GameObject& object = GameObject::Create("trigger");
            object.transform().SetPosition({p.at.x, p.at.y, 0.0f});
            auto& trigger = object.AddComponent<engine::CircleCollider2D>();
            trigger.SetRadius(p.size);
            trigger.SetIsTrigger(true);
        }
    });
    // The loop relies on the builder having run by the time this returns, as creatures is empty
    // until then.
    engine.Launch();
    long step = 0;
    for (auto _ : state) {
        if (step++ % kKickEvery == 0) {
            const auto& kick = l.kicks[static_cast<std::size_t>(step / kKickEvery) % l.kicks.size()];
            for (std::size_t i = 0; i < creatures.size(); ++i) creatures[i]->SetVelocity(kick[i]);
        }
        engine::Physics2D::Simulate(kStep);
    }
    benchmark::DoNotOptimize(creatures.front()->position());
    state.counters["contacts"] = engine.physics2d().box2d().GetContactCount();
}
BENCHMARK(BM_Layer_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
