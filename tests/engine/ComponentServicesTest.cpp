// Components take the engine services they work with as they are added to
// their object, on every path that adds components: directly, inside a
// template's instance (woken only when the build ends), and in a copy of a
// live object. A path that skipped the binding would leave the physics and
// animator components without their world.

#include "engine/animation/Animator.h"
#include "engine/object/ComponentTypes.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectSystem.h"
#include "engine/object/Template.h"
#include "engine/object/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// What a component saw of its binding.
struct Binding {
    Engine* engine = nullptr;
    int count = 0;
    bool beforeAwake = false;
    const GameObject* owner = nullptr;

    void Record(Engine& bound, const GameObject& object, bool awake) {
        engine = &bound;
        ++count;
        beforeAwake = !awake;
        owner = &object;
    }
};

class BindingProbe final : public Component {
public:
    Binding binding;

protected:
    void BindServices(Engine& engine) override { binding.Record(engine, gameObject(), awake_); }
    void Awake() override { awake_ = true; }

private:
    bool awake_ = false;
};

class BindingTransform final : public Transform {
public:
    Binding binding;

protected:
    void BindServices(Engine& engine) override { binding.Record(engine, gameObject(), false); }
};

void Equip(GameObject& object) {
    object.AddComponent<BindingProbe>();
    object.AddComponent<Rigidbody2D>();
    object.AddComponent<BoxCollider2D>();
    object.AddComponent<Animator>();
}

TEST(ComponentServicesTest, EveryPathThatAddsComponentsBindsThemToTheObjectsEngine) {
    testing::HeadlessEngine h;
    h.Launch();
    ComponentTypes& types = h.engine().objects().componentTypes();
    types.Register<BindingProbe>();
    types.Register<Rigidbody2D>();
    types.Register<BoxCollider2D>();
    types.Register<Animator>();
    types.RegisterTransform<BindingTransform>();
    Resources::RegisterTemplate("unit", &Equip, &MakeTransform<BindingTransform>);

    struct Case {
        const char* path;
        float x;
        std::function<GameObject&()> make;
    };
    const Case cases[] = {
        {"added", 0.0f,
         []() -> GameObject& {
             GameObject& object = GameObject::Create<BindingTransform>("unit");
             Equip(object);
             return object;
         }},
        {"template instance", 10.0f,
         []() -> GameObject& { return Object::Instantiate(*Resources::Load<Template>("unit")); }},
        {"copy of a live object", 20.0f,
         []() -> GameObject& {
             GameObject& original = GameObject::Create<BindingTransform>("unit");
             Equip(original);
             original.SetActive(false);
             return Object::Instantiate(original);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject& made = c.make();
        made.SetActive(true);
        made.transform().SetPosition({c.x, 0.0f, 0.0f});

        const Binding& probe = made.GetComponent<BindingProbe>()->binding;
        EXPECT_EQ(probe.engine, &h.engine());
        EXPECT_EQ(probe.count, 1);
        EXPECT_TRUE(probe.beforeAwake);
        EXPECT_EQ(probe.owner, &made);
        const Binding& transform = static_cast<BindingTransform&>(made.transform()).binding;
        EXPECT_EQ(transform.engine, &h.engine());
        EXPECT_EQ(transform.count, 1);
        EXPECT_EQ(transform.owner, &made);

        // The body and its box are in the engine's world: found there, moved by its step.
        Rigidbody2D& body = *made.GetComponent<Rigidbody2D>();
        body.SetVelocity({1.0f, 0.0f});
        EXPECT_EQ(Physics2D::OverlapPoint({c.x, 0.0f}), made.GetComponent<BoxCollider2D>());
        Physics2D::Simulate(0.5f);
        EXPECT_NEAR(body.position().x, c.x + 0.5f, 1e-3f);
        made.SetActive(false);
    }
}

}  // namespace
}  // namespace engine
