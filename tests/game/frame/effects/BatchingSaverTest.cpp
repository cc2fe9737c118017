// A renderer kept on its shared material, its private copy at hand.

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/frame/effects/BatchingSaver.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using DravEngine::Effects::BatchingSaver;

TEST(BatchingSaverTest, TheRendererDrawsWithTheSharedMaterialUntilSwitched) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    engine::GameObject& tree = engine::GameObject::Create("tree");
    // The object is inactive while it is put together, so that the saver wakes with its renderer
    // already assigned.
    tree.SetActive(false);
    auto& renderer = tree.AddComponent<engine::SpriteRenderer>();
    const auto shared = std::make_shared<engine::Material>("Sprites/Default");
    renderer.SetSharedMaterial(shared);
    tree.AddComponent<BatchingSaver>().renderer = &renderer;
    tree.SetActive(true);
    BatchingSaver& saver = *tree.GetComponent<BatchingSaver>();
    // Waking the saver must leave the shared material in place; renderers that share one can be
    // batched.
    EXPECT_EQ(renderer.sharedMaterial(), shared);
    saver.SwitchToDedicatedMaterial();
    const std::shared_ptr<engine::Material> dedicated = renderer.sharedMaterial();
    // A separate object with the same shader, so changes to it do not reach other users of the
    // shared material.
    EXPECT_NE(dedicated, shared);
    EXPECT_EQ(dedicated->shaderName(), shared->shaderName());
    saver.SwitchToSharedMaterial();
    EXPECT_EQ(renderer.sharedMaterial(), shared);
    // Going back and forth must not create another copy, or changes made to the first one would be
    // lost.
    saver.SwitchToDedicatedMaterial();
    EXPECT_EQ(renderer.sharedMaterial(), dedicated);  // the same copy each time
}

}  // namespace
