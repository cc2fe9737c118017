// A mask follows its animated sprite late in the frame.

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "game/frame/effects/MaskUpdater.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationFixtures.h"

namespace {

using DravEngine::Effects::MaskUpdater;

TEST(MaskUpdaterTest, TheMaskTakesTheRenderersSpriteLateInTheFrame) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    auto texture = engine::testing::SolidTexture(4, 4, {255, 255, 255, 255});
    // The two sprites share a texture but are separate objects, so the comparison below tells them
    // apart.
    auto first = engine::Sprite::Create(*texture, engine::Rect(0, 0, 4, 4));
    auto second = engine::Sprite::Create(*texture, engine::Rect(0, 0, 2, 2));
    engine::GameObject& body = engine::GameObject::Create("body");
    auto& renderer = body.AddComponent<engine::SpriteRenderer>();
    auto& mask = body.AddComponent<engine::SpriteMask>();
    auto& updater = body.AddComponent<MaskUpdater>();
    updater.spriteMask = &mask;
    updater.spriteRenderer = &renderer;
    // The null at the end matters: a renderer that loses its sprite must clear the mask too, or
    // the mask would keep cutting out the last shape.
    for (engine::Sprite* sprite : {first.get(), second.get(), static_cast<engine::Sprite*>(nullptr)}) {
        renderer.SetSprite(sprite);
        // One frame is enough, because the copy is made after the frame's animation would have
        // chosen the sprite.
        h.Step();
        EXPECT_EQ(mask.sprite(), sprite);
    }
}

}  // namespace
