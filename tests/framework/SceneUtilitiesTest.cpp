/*
 * Checks the endless rotation component and the helpers that activate scene objects and test them
 * for destruction, stepping a headless engine so that updates and destruction take effect.
 */
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "framework/ambit/RotateIndefinitelyComponent.h"
#include "framework/ambit/SceneObjectExtension.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

using Quellix::Ambit::ComponentExtension;
using Quellix::Ambit::RotateIndefinitelyComponent;
using Quellix::Ambit::SceneObjectExtension;

TEST(SceneUtilitiesTest, RotationFollowsSpeedDirectionAndFrameTime) {
    // A fixed frame of 0.1 s makes the turn predictable: two steps at 500 degrees per second give
    // 100 degrees.
    engine::testing::HeadlessEngine h(0.1f);
    engine::Ref<RotateIndefinitelyComponent> spinner;
    h.AddScene("Start", [&](engine::Scene) {
        spinner = &engine::GameObject::Create("spinner").AddComponent<RotateIndefinitelyComponent>();
    });
    h.Launch();
    // Read after the launch, so a turn made by starting up is not counted.
    const float before = spinner->transform().localRotationZ();
    h.Step(2);
    // Default: 500 degrees per second about -z.
    EXPECT_NEAR(spinner->transform().localRotationZ() - before, -100.0f, 1e-3f);
}

TEST(SceneUtilitiesTest, ActivationAndDestructionToleratesNoneAndDestroyed) {
    engine::testing::HeadlessEngine h;
    engine::Ref<engine::Component> component;
    h.AddScene("Start", [&](engine::Scene) {
        component = &engine::GameObject::Create("holder").AddComponent<RotateIndefinitelyComponent>();
    });
    h.Launch();
    ComponentExtension::SetSceneObjectActive(component, false);
    EXPECT_FALSE(component->gameObject().activeSelf());
    EXPECT_FALSE(SceneObjectExtension::IsDestroyed(component));
    // An empty reference is not reported as destroyed; only one whose object once existed and is
    // gone counts.
    EXPECT_FALSE(SceneObjectExtension::IsDestroyed(engine::Ref<engine::Component>()));

    engine::Object::Destroy(&component->gameObject());
    h.Step();
    EXPECT_TRUE(SceneObjectExtension::IsDestroyed(component));
    // A destroyed and an empty reference are both accepted without an exception, so callers need
    // no check of their own.
    EXPECT_NO_THROW(ComponentExtension::SetSceneObjectActive(component, true));
    EXPECT_NO_THROW(ComponentExtension::SetSceneObjectActive({}, true));
}

}  // namespace
