// A two-part body drawn by the software renderer: translucent with the
// anti-overlay masks off and on, and a pushed drawing order bringing one
// part in front. The pictures go to the build folder
// (build/<preset>/screenshots/).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/object/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "game/frame/effects/LayerOrderChanger.h"
#include "game/frame/effects/OpacityChanger.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationFixtures.h"
#include "tests/support/SourceTree.h"

namespace {

using DravEngine::Effects::LayerOrderChanger;
using DravEngine::Effects::OpacityChanger;
using engine::Color32;
using engine::testing::Near;

// 160 x 90 pixels, 10 pixels per unit, the origin at pixel (80, 45).
class RenderEffectsScreenshotTest : public ::testing::Test {
protected:
    // The reference is bound from h_, which must therefore be declared before render_. The device
    // and view are set up before Launch.
    RenderEffectsScreenshotTest() : render_(h_.engine().render()) {
        render_.SetDevice(engine::RenderDevice::CreateSoftware(160, 90));
        // This is half the visible height: 9 units over 90 pixels gives the 10 pixels per unit
        // that the coordinates in these tests rely on.
        render_.defaultView().orthographicSize = 4.5f;
        h_.Launch();
        bodyTexture_ = engine::testing::SolidTexture(40, 40, {255, 0, 0, 255});
        headTexture_ = engine::testing::SolidTexture(30, 30, {0, 255, 0, 255});
        // 40 texels at 10 per unit make 4 units, so one texel covers one screen pixel. The centred
        // pivot puts the part's position in its middle.
        bodySprite_ = engine::Sprite::Create(*bodyTexture_, engine::Rect(0, 0, 40, 40), {0.5f, 0.5f}, 10.0f);
        headSprite_ = engine::Sprite::Create(*headTexture_, engine::Rect(0, 0, 30, 30), {0.5f, 0.5f}, 10.0f);
        // The body spans pixels x 60..100, y 25..65; the head x 85..115, y 40..70.
        creature_ = &engine::GameObject::Create("creature");
        body_ = &Part("body", *bodySprite_, {0.0f, 0.0f, 0.0f}, 0);
        // Two units right and one up moves the centre to pixel (100, 55). Order 1 draws the head
        // over the body's 0.
        head_ = &Part("head", *headSprite_, {2.0f, 1.0f, 0.0f}, 1);
        // The body's shape, acting on the creature's own head only.
        mask_ = &body_->gameObject().AddComponent<engine::SpriteMask>();
        mask_->SetSprite(bodySprite_.get());
        // The range from 0 to 1 takes in the head's order.
        mask_->SetIsCustomRangeActive(true);
        mask_->SetFrontSortingOrder(1);
        mask_->SetBackSortingOrder(0);
        // Starts off; the fader switches it according to the threshold.
        mask_->SetEnabled(false);
    }

    // Parts are children of the creature, so it must exist before the first call.
    engine::SpriteRenderer& Part(const char* name, engine::Sprite& sprite, engine::Vector3 at, int order) {
        engine::GameObject& part = engine::GameObject::Create(name, &creature_->transform());
        part.transform().SetLocalPosition(at);
        engine::SpriteRenderer& renderer = part.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(&sprite);
        renderer.SetSortingOrder(order);
        return renderer;
    }
    // The threshold decides whether a test's opacity turns the mask on. The entry's order shift is
    // 0, so the head stays in front and any change in the overlap comes from the mask alone.
    OpacityChanger& Fader(float threshold) {
        OpacityChanger& changer = creature_->AddComponent<OpacityChanger>();
        changer.spriteRenderers = {body_, head_};
        changer.antiOverlayOpacityMasks = {mask_};
        changer.antiOverlayMaskedRenderers = {{head_, engine::SpriteMaskInteraction::VisibleOutsideMask, {}, 0}};
        changer.antiOverlayThreshold = threshold;
        return changer;
    }
    // Draws a frame, writes it and answers the pixels at the body alone,
    // where the parts overlap, and at the head alone.
    std::array<Color32, 3> Shoot(const char* file) {
        // The frame has to be drawn before the picture is saved and the pixels are read.
        h_.Step();
        const std::filesystem::path folder = engine::testing::BinaryDir() / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(render_.SaveScreenshot(folder / file));
        const engine::SurfacePtr pixels = render_.device()->ReadPixels();
        // The body ends at x 100 and the head starts at x 85, so x 70 lies in the body alone, 95
        // in both and 110 in the head alone.
        return {engine::testing::PixelAt(*pixels, 70, 35), engine::testing::PixelAt(*pixels, 95, 55),
                engine::testing::PixelAt(*pixels, 110, 68)};
    }

    engine::testing::HeadlessEngine h_;
    engine::RenderSystem& render_;
    std::unique_ptr<engine::Texture2D> bodyTexture_;
    std::unique_ptr<engine::Texture2D> headTexture_;
    std::unique_ptr<engine::Sprite> bodySprite_;
    std::unique_ptr<engine::Sprite> headSprite_;
    engine::GameObject* creature_ = nullptr;
    engine::SpriteRenderer* body_ = nullptr;
    engine::SpriteRenderer* head_ = nullptr;
    engine::SpriteMask* mask_ = nullptr;
};

// Half of 255 over a black background, rounded up to 128.
constexpr Color32 kHalfRed{128, 0, 0, 255};
constexpr Color32 kHalfGreen{0, 128, 0, 255};
// The head at half opacity keeps half of the red beneath it, 128 / 2 = 64, and adds its own 128 of
// green.
constexpr Color32 kGreenOverHalfRed{64, 128, 0, 255};

TEST_F(RenderEffectsScreenshotTest, HalfOpaqueWithoutAntiOverlayMasksThePartsShowThroughEachOther) {
    Fader(0.0f).SetOpacity(0.5f);  // a threshold no opacity is below
    const auto [body, overlap, head] = Shoot("opacity-0.5-masks-off.png");
    EXPECT_TRUE(Near(body, kHalfRed)) << body;
    EXPECT_TRUE(Near(overlap, kGreenOverHalfRed)) << overlap;
    EXPECT_TRUE(Near(head, kHalfGreen)) << head;
}

TEST_F(RenderEffectsScreenshotTest, HalfOpaqueWithAntiOverlayMasksTheBodyHidesTheHeadBehindIt) {
    // 0.5 is below 1, so the mask is on and the head is left out wherever the body's shape lies.
    // The overlap then shows the body's plain half red, with no green mixed in.
    Fader(1.0f).SetOpacity(0.5f);
    const auto [body, overlap, head] = Shoot("opacity-0.5-masks-on.png");
    EXPECT_TRUE(Near(body, kHalfRed)) << body;
    EXPECT_TRUE(Near(overlap, kHalfRed)) << overlap;
    EXPECT_TRUE(Near(head, kHalfGreen)) << head;
}

TEST_F(RenderEffectsScreenshotTest, APushedIncrementBringsThePartInFront) {
    // The changer sits on an object of its own: it moves the renderers in its list, wherever they
    // are in the hierarchy.
    LayerOrderChanger& changer = engine::GameObject::Create("order").AddComponent<LayerOrderChanger>();
    changer.renderers = {body_};
    // No fader is used here, so both parts are opaque and the overlap shows whichever is drawn
    // last.
    EXPECT_EQ(Shoot("layer-order-before-push.png")[1], (Color32{0, 255, 0, 255}));
    // Raises the body from 0 to 5, above the head's 1; popping it brings the head back in front.
    changer.PushIncrement("eaten", 5);
    EXPECT_EQ(Shoot("layer-order-pushed.png")[1], (Color32{255, 0, 0, 255}));
    changer.PopIncrement("eaten");
    EXPECT_EQ(Shoot("layer-order-popped.png")[1], (Color32{0, 255, 0, 255}));
}

}  // namespace
