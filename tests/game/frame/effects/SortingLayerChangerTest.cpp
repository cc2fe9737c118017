// A renderer put on the drawing layer its identifier names.

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/frame/effects/SortingLayerChanger.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using DravEngine::Effects::SortingLayerChanger;
using SortingLayerIDs = SortingLayerChanger::SortingLayerIDs;

TEST(SortingLayerChangerTest, TheRendererTakesTheLayerNamedLikeTheIdentifier) {
    engine::testing::HeadlessEngine h;
    engine::RenderSystem& render = h.engine().render();
    // The names have to be registered before a changer looks its layer up. The list covers the
    // identifiers used in the cases below.
    render.SetSortingLayers(
        engine::SortingLayers({"Default", "Background", "Puddle", "Pickupable", "Player", "Projectile"}));
    h.Launch();
    const struct {
        SortingLayerIDs id;
        const char* layer;
    } cases[] = {{SortingLayerIDs::Player, "Player"},
                 {SortingLayerIDs::Puddle, "Puddle"},
                 {SortingLayerIDs::Default, "Default"},
                 {SortingLayerIDs::Projectile, "Projectile"}};
    for (const auto& c : cases) {
        engine::GameObject& spit = engine::GameObject::Create("spit");
        // The changer applies its fields when it wakes, so the object stays inactive until both
        // are set.
        spit.SetActive(false);
        auto& renderer = spit.AddComponent<engine::SpriteRenderer>();
        auto& changer = spit.AddComponent<SortingLayerChanger>();
        changer.sortingLayerID = c.id;
        changer.sortingOrder = 12;
        spit.SetActive(true);
        EXPECT_EQ(renderer.sortingLayerName(), c.layer);
        // Besides the name, the renderer must hold the layer's sorting value from the same list,
        // as that is what drawing goes by.
        EXPECT_EQ(renderer.sortingLayerValue(), render.sortingLayers().ValueOf(c.layer));
        EXPECT_EQ(renderer.sortingOrder(), 12);
    }
    // With no renderer beside it the changer throws on waking. The engine logs the exception
    // instead of passing it on, so the test counts log entries; exactly one also means that the
    // cases above raised none.
    engine::GameObject::Create("bare").AddComponent<SortingLayerChanger>();
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Exception).size(), 1u);
}

}  // namespace
