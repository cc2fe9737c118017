// Named increments of an object's drawing orders: renderers, canvases,
// sorting groups and sprite masks move together, timed ones leave on time.

#include <gtest/gtest.h>

#include <vector>

#include "base/Exceptions.h"
#include "engine/object/GameObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/effects/LayerOrderChanger.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using DravEngine::Effects::LayerOrderChanger;

class LayerOrderChangerTest : public ::testing::Test {
protected:
    // Gives each kind of target its own starting order, so that a wrong or skipped one shows up in
    // Orders. The lists are filled after the component was added, which works because they are
    // read when an increment is pushed.
    LayerOrderChangerTest() {
        h_.Launch();
        engine::GameObject& creature = engine::GameObject::Create("creature");
        changer_ = &creature.AddComponent<LayerOrderChanger>();
        renderer_ = &engine::GameObject::Create("body", &creature.transform()).AddComponent<engine::SpriteRenderer>();
        renderer_->SetSortingOrder(2);
        // A canvas lives on a RectTransform, hence the typed Create.
        canvas_ = &engine::GameObject::Create<engine::RectTransform>("hud", &creature.transform())
                       .AddComponent<engine::Canvas>();
        canvas_->SetSortingOrder(7);
        group_ = &engine::GameObject::Create("parts", &creature.transform()).AddComponent<engine::SortingGroup>();
        mask_ = &renderer_->gameObject().AddComponent<engine::SpriteMask>();
        mask_->SetFrontSortingOrder(5);
        mask_->SetBackSortingOrder(0);
        changer_->renderers = {renderer_};
        changer_->canvases = {canvas_};
        changer_->sortingGroups = {group_};
        changer_->spriteMasks = {mask_};
    }

    // Renderer, canvas, group, mask back and front.
    std::vector<int> Orders() const {
        return {renderer_->sortingOrder(), canvas_->sortingOrder(), group_->sortingOrder(), mask_->backSortingOrder(),
                mask_->frontSortingOrder()};
    }

    engine::testing::HeadlessEngine h_;
    LayerOrderChanger* changer_ = nullptr;
    engine::SpriteRenderer* renderer_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
    engine::SortingGroup* group_ = nullptr;
    engine::SpriteMask* mask_ = nullptr;
};

TEST_F(LayerOrderChangerTest, PushesAndPopsMoveEveryOrderTogether) {
    const std::vector<int> editor{2, 7, 0, 0, 5};
    ASSERT_EQ(Orders(), editor);
    changer_->PushIncrement("bite", 10);
    EXPECT_EQ(Orders(), (std::vector<int>{12, 17, 10, 10, 15}));
    changer_->PushIncrement("bite", 20);  // the id is there: ignored
    EXPECT_EQ(Orders(), (std::vector<int>{12, 17, 10, 10, 15}));
    // Pop answers the amount it removed. Getting 10 and not 20 shows that the ignored push did not
    // replace the first one either.
    EXPECT_EQ(changer_->PopIncrement("bite"), 10);
    EXPECT_EQ(Orders(), editor);
    // An unknown id throws before any order is touched.
    EXPECT_THROW(changer_->PopIncrement("bite"), base::KeyNotFoundException);
    EXPECT_EQ(Orders(), editor);

    // Shifts wider than the mask's range keep its front above its back both ways.
    changer_->PushIncrement("eaten", 20);
    // The mask spans 0 to 5, so moving its back to 20 first would put it above the front. The edge
    // to move first depends on the direction of the shift.
    EXPECT_EQ(Orders(), (std::vector<int>{22, 27, 20, 20, 25}));
    changer_->PushIncrement("down", -40);
    // Increments add up: 20 - 40 = -20, which takes the renderer from 2 to -18 and the mask's
    // front from 5 to -15.
    EXPECT_EQ(Orders(), (std::vector<int>{-18, -13, -20, -20, -15}));
    changer_->PopAll();
    EXPECT_EQ(Orders(), editor);

    changer_->PushIncrement("a", 5);
    changer_->PushIncrement("b", -3);
    // Removes a net shift of 5 - 3 = 2 in one call, whatever the signs.
    changer_->PopAll();
    EXPECT_EQ(Orders(), editor);
}

TEST_F(LayerOrderChangerTest, ATimedIncrementLeavesOnceItsRealTimeHasPassed) {
    changer_->PushIncrement("hit", 3, 0.5f);
    changer_->PushIncrement("held", 1);
    // A step is a sixtieth of a second. Both increments still count here: 2 + 3 + 1 = 6.
    h_.Step(29);  // 0.483 s
    EXPECT_EQ(renderer_->sortingOrder(), 6);
    // The thirtieth step reaches the 0.5 s exactly, and that is enough for the timed increment to
    // go: 2 + 1 = 3.
    h_.Step();  // 0.5 s
    EXPECT_EQ(renderer_->sortingOrder(), 3);
    // An increment pushed without a duration stays until it is popped.
    h_.Step(100);
    EXPECT_EQ(renderer_->sortingOrder(), 3);
}

}  // namespace
