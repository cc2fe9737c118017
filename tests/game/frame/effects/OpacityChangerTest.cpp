// Opacity of a body's parts, the anti-overlay switch at its threshold and
// the masked entries it shifts.

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "game/frame/effects/OpacityChanger.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using DravEngine::Effects::OpacityChanger;
using engine::SpriteMaskInteraction;

class OpacityChangerTest : public ::testing::Test {
protected:
    // Builds a creature with one of each kind of part the changer fades. The starting alphas
    // differ on purpose (0.8, 1, 0.6), since results are scaled from them.
    OpacityChangerTest() {
        h_.Launch();
        engine::GameObject& creature = engine::GameObject::Create("creature");
        changer_ = &creature.AddComponent<OpacityChanger>();
        body_ = &engine::GameObject::Create("body", &creature.transform()).AddComponent<engine::SpriteRenderer>();
        body_->SetColor({1.0f, 0.5f, 0.25f, 0.8f});
        head_ = &engine::GameObject::Create("head", &creature.transform()).AddComponent<engine::SpriteRenderer>();
        head_->SetSortingOrder(3);
        mask_ = &body_->gameObject().AddComponent<engine::SpriteMask>();
        mask_->SetEnabled(false);
        engine::GameObject& label = engine::GameObject::Create<engine::RectTransform>("name", &creature.transform());
        image_ = &label.AddComponent<engine::Image>();
        shadow_ = &label.AddComponent<engine::Shadow>();
        shadow_->SetEffectColor({0.0f, 0.0f, 0.0f, 0.6f});
        outline_ = &label.AddComponent<engine::Outline>();
        outline_->SetEffectColor({1.0f, 1.0f, 1.0f, 1.0f});
        changer_->spriteRenderers = {body_, head_};
        changer_->guiRenderers = {image_};
        // The second value is the alpha the shadow keeps at zero opacity.
        changer_->shadows = {{shadow_, 0.2f}};
        changer_->outlines = {{outline_, 0.0f}};
        changer_->antiOverlayOpacityMasks = {mask_};
        // While the masks are on, the head is drawn outside them and its order is raised by 10.
        // The empty third value means that no condition object is attached.
        changer_->antiOverlayMaskedRenderers = {{head_, SpriteMaskInteraction::VisibleOutsideMask, {}, 10}};
    }

    engine::testing::HeadlessEngine h_;
    OpacityChanger* changer_ = nullptr;
    engine::SpriteRenderer* body_ = nullptr;
    engine::SpriteRenderer* head_ = nullptr;
    engine::SpriteMask* mask_ = nullptr;
    engine::Image* image_ = nullptr;
    engine::Shadow* shadow_ = nullptr;
    engine::Outline* outline_ = nullptr;
};

// Sprites and images get their start alpha times the opacity. Shadows and outlines run from their
// minimum to their start alpha: at 0.5 the shadow has 0.2 + (0.6 - 0.2) * 0.5 = 0.4.
TEST_F(OpacityChangerTest, AlphasFollowTheClampedOpacityFromTheStartColours) {
    struct Case {
        float set;
        float minOpacity;
        float stored;
        float bodyAlpha;     // start 0.8
        float shadowAlpha;   // start 0.6, minimum 0.2
        float outlineAlpha;  // start 1, minimum 0
    };
    const Case cases[] = {
        {0.5f, 0.0f, 0.5f, 0.4f, 0.4f, 0.5f},   {2.0f, 0.0f, 1.0f, 0.8f, 0.6f, 1.0f},  // the maximum
        {0.0f, 0.2f, 0.2f, 0.16f, 0.28f, 0.2f},                                        // the minimum
        {-1.0f, 0.0f, 0.0f, 0.0f, 0.2f, 0.0f},  {0.25f, 0.0f, 0.25f, 0.2f, 0.3f, 0.25f},
    };
    // The cases run on one changer in sequence. The row before the last takes the body to alpha 0,
    // and the last still gives 0.8 * 0.25 = 0.2, which fails if alphas are scaled from their
    // current value instead of the start one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        changer_->minOpacity = c.minOpacity;
        changer_->SetOpacity(c.set);
        EXPECT_FLOAT_EQ(changer_->Opacity(), c.stored);
        EXPECT_FLOAT_EQ(body_->color().a, c.bodyAlpha);
        EXPECT_FLOAT_EQ(head_->color().a, c.stored);
        EXPECT_FLOAT_EQ(image_->color().a, c.stored);
        EXPECT_FLOAT_EQ(shadow_->effectColor().a, c.shadowAlpha);
        EXPECT_FLOAT_EQ(outline_->effectColor().a, c.outlineAlpha);
    }
    // Colours keep their red, green and blue, also those changed since the first set.
    body_->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    changer_->SetOpacity(0.5f);
    EXPECT_EQ(body_->color(), (engine::Color{0.0f, 1.0f, 0.0f, 0.4f}));
}

TEST_F(OpacityChangerTest, MasksAreOnBelowTheThresholdAndOffFromItOn) {
    // The default threshold lets 0.99 switch the masks on and 1 switch them off. The step from 0.5
    // to 0.2 sets an opacity while they are already on, where a second shift would give 23 instead
    // of 13. 1.5 is clamped to 1 and counts as off.
    const struct {
        float opacity;
        bool masks;
    } steps[] = {{1.0f, false}, {0.5f, true}, {0.2f, true}, {1.0f, false}, {0.99f, true}, {1.5f, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.opacity);
        changer_->SetOpacity(step.opacity);
        EXPECT_EQ(changer_->isMaskEnabled(), step.masks);
        EXPECT_EQ(mask_->enabled(), step.masks);
        EXPECT_EQ(head_->maskInteraction(),
                  step.masks ? SpriteMaskInteraction::VisibleOutsideMask : SpriteMaskInteraction::None);
        EXPECT_EQ(head_->sortingOrder(), step.masks ? 13 : 3);  // shifted once, however often set
    }
}

// The condition object is looked at when the masks go on; switching off has to rely on what was
// done then, not on the object's state at that moment.
TEST_F(OpacityChangerTest, AnEntryIsShiftedBackExactlyWhenItWasShifted) {
    engine::GameObject& shell = engine::GameObject::Create("shell");
    changer_->antiOverlayMaskedRenderers[0].conditionObject = &shell;
    // The mixed rows are the ones that matter. If the shell is hidden in between, asking it again
    // would leave the head at 13; if it appears in between, asking it again would take an
    // unshifted head from 3 to -7.
    const struct {
        bool activeAtOn;
        bool activeAtOff;
        int orderWhileOn;
    } cases[] = {{true, true, 13}, {true, false, 13}, {false, true, 3}, {false, false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.activeAtOn << " " << c.activeAtOff);
        shell.SetActive(c.activeAtOn);
        changer_->SetOpacity(0.5f);
        EXPECT_EQ(head_->sortingOrder(), c.orderWhileOn);
        shell.SetActive(c.activeAtOff);
        // Full opacity switches the masks off, so each case starts from order 3 again.
        changer_->SetOpacity(1.0f);
        EXPECT_EQ(head_->sortingOrder(), 3);
        EXPECT_EQ(head_->maskInteraction(), SpriteMaskInteraction::None);
    }
}

}  // namespace
