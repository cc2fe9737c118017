// Shared materials and the private copies renderers make of them.

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationFixtures.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class MaterialTest : public ::testing::Test {
protected:
    MaterialTest() { h_.Launch(); }

    static SpriteRenderer& AddRenderer(const char* name) {
        return GameObject::Create(name).AddComponent<SpriteRenderer>();
    }

    testing::HeadlessEngine h_;
};

TEST_F(MaterialTest, EachKindSharesOneDefault) {
    const SpriteRenderer& a = AddRenderer("a");
    const SpriteRenderer& b = AddRenderer("b");
    const TextMesh& text = GameObject::Create("text").AddComponent<TextMesh>();
    ASSERT_NE(a.sharedMaterial(), nullptr);
    EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());
    EXPECT_NE(a.sharedMaterial(), text.sharedMaterial());
    EXPECT_EQ(a.sharedMaterial()->shaderName(), "Sprites/Default");
    EXPECT_EQ(a.sharedMaterial()->color(), Color::white);
}

TEST_F(MaterialTest, PrivateCopyIsMadeOnceWithTheSharedValues) {
    auto texture = testing::SolidTexture(4, 4, Color32{255, 255, 255, 255});
    const auto shared = std::make_shared<Material>("Custom/Glow", 2450);
    shared->SetColor(Color(0.5f, 0.25f, 1.0f, 0.75f));
    shared->SetMainTexture(texture.get());
    shared->SetMainTextureScale({2.0f, 3.0f});
    shared->SetMainTextureOffset({0.5f, -0.25f});
    SpriteRenderer& r = AddRenderer("r");
    r.SetSharedMaterial(shared);

    const std::shared_ptr<Material> own = r.material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(r.material(), own);
    EXPECT_EQ(r.sharedMaterial(), own);  // drawn with from now on
    EXPECT_EQ(own->shaderName(), "Custom/Glow");
    EXPECT_EQ(own->renderQueue(), 2450);
    EXPECT_EQ(own->color(), shared->color());
    EXPECT_EQ(own->mainTexture(), texture.get());
    EXPECT_EQ(own->mainTextureScale(), Vector2(2.0f, 3.0f));
    EXPECT_EQ(own->mainTextureOffset(), Vector2(0.5f, -0.25f));

    own->SetColor(Color::white);
    EXPECT_EQ(shared->color(), Color(0.5f, 0.25f, 1.0f, 0.75f));
}

TEST_F(MaterialTest, SharedChangeReachesOnlyTheRenderersStillOnIt) {
    const auto shared = std::make_shared<Material>("Sprites/Default");
    SpriteRenderer& a = AddRenderer("a");
    SpriteRenderer& b = AddRenderer("b");
    SpriteRenderer& own = AddRenderer("own");
    for (SpriteRenderer* r : {&a, &b, &own}) r->SetSharedMaterial(shared);
    const std::shared_ptr<Material> copy = own.material();

    shared->SetColor(Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(a.sharedMaterial()->color(), Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(b.sharedMaterial()->color(), Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(own.sharedMaterial()->color(), Color::white);
    EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());  // still one material: batchable together

    // Renderers left on the kind's default are untouched by all of this, and none brings it back.
    EXPECT_EQ(AddRenderer("plain").sharedMaterial()->color(), Color::white);
    a.SetSharedMaterial(nullptr);
    EXPECT_EQ(a.sharedMaterial(), AddRenderer("other").sharedMaterial());
}

TEST_F(MaterialTest, SwitchesBetweenSharedAndPrivateCopy) {
    SpriteRenderer& r = AddRenderer("r");
    const std::shared_ptr<Material> shared = r.sharedMaterial();
    const std::shared_ptr<Material> dedicated = r.material();
    ASSERT_NE(shared, dedicated);

    r.SetMaterial(shared);
    EXPECT_EQ(r.sharedMaterial(), shared);
    r.SetMaterial(dedicated);
    EXPECT_EQ(r.sharedMaterial(), dedicated);
    EXPECT_EQ(r.material(), dedicated);  // its own copy again, not a new one
    r.SetMaterial(shared);
    EXPECT_EQ(r.sharedMaterial(), shared);

    // Asked for a private copy while on the shared one: a fresh copy, so the shared one is never edited by it.
    const std::shared_ptr<Material> fresh = r.material();
    EXPECT_NE(fresh, shared);
    EXPECT_NE(fresh, dedicated);
}

// The defaults belong to the engine's render system: a tint reaches the
// renderers of its engine, and no later engine.
TEST(DefaultMaterialTest, ATintedDefaultStaysWithItsEngine) {
    for (const char* run : {"first engine", "next engine"}) {
        SCOPED_TRACE(run);
        testing::HeadlessEngine h;
        h.Launch();
        const std::shared_ptr<Material> tinted =
            GameObject::Create("a").AddComponent<SpriteRenderer>().sharedMaterial();
        EXPECT_EQ(tinted->color(), Color::white);
        tinted->SetColor(Color::red);
        EXPECT_EQ(GameObject::Create("b").AddComponent<SpriteRenderer>().sharedMaterial()->color(), Color::red);
    }
}

}  // namespace
}  // namespace engine
