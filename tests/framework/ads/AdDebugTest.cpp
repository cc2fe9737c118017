// The ads debug overlay's three buttons through scripted touches on the
// headless debug GUI.

#include "framework/ads/AdDebug.h"

#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "tests/support/FakeAdProviders.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace Quellix::Quvads {
namespace {

using Quellix::testing::MakeAsset;

class AdDebugTest : public ::testing::Test {
protected:
    // The order matters: the input source goes in before the launch, and the component gets its
    // initialised feature and is enabled before the first step that could draw it.
    AdDebugTest() {
        auto script = std::make_unique<engine::ScriptedInputSource>();
        // The raw pointer is taken before the source is moved into the input system, which owns it
        // from then on; the tests go on adding events through it.
        events = script.get();
        h.engine().input().SetSource(std::move(script));
        h.Launch();
        feature = MakeAsset<QuvadsFeature>();
        Quellix::testing::NullContext context;
        feature->Init(context);
        debug = &engine::GameObject::Create("ads debug").AddComponent<AdDebug>();
        debug->feature = feature;
        debug->Enabled = true;
        h.Step();
    }
    // Touches are y-up: a button's screen row y is 720 - y.
    void Tap(float x, float y) {
        // Down and up go into separate frames, as a real tap would, and the four steps afterwards
        // leave room for both and for the overlay's reaction. Tap(160, 50) sends the point (160,
        // 670).
        events->Add(engine::InputEvent::Pointer(engine::InputEvent::Kind::PointerDown, 0, {x, 720 - y}));
        events->EndFrame();
        events->Add(engine::InputEvent::Pointer(engine::InputEvent::Kind::PointerUp, 0, {x, 720 - y}));
        events->EndFrame();
        h.Step(4);
    }

    // Declared first and so destroyed last, after the feature reference. The other two members are
    // plain pointers to objects the engine holds.
    engine::testing::HeadlessEngine h;
    engine::ScriptedInputSource* events = nullptr;
    engine::Ref<QuvadsFeature> feature;
    AdDebug* debug = nullptr;
};

TEST_F(AdDebugTest, TheThreeButtonsShowAdsStartBannersAndLabelTheOutcomes) {
    EXPECT_EQ(debug->RewardedVideoLabel(), "-");
    // The buttons lie 90 units apart: rewarded video at 50, interstitial at 140 and banner at 230.
    Tap(160, 50);
    EXPECT_EQ(debug->RewardedVideoLabel(), "RV Fail: ") << "no provider";

    auto interstitial = MakeAsset<testing::FakeInterstitialProvider>("int", 0, true);
    interstitial->Name = "MAX Interstitial";
    feature->RegisterAdProvider(interstitial.get());
    // Providers registered one by one are sorted before the tap that asks for a show.
    feature->InterstitialAdHandler()->SortAdProviders();
    Tap(160, 140);
    // Asserted before the next line, which plays the provider's part by calling the fake's
    // callbacks: first the attempt, then the success, with the label following each.
    ASSERT_EQ(interstitial->shows, 1);
    interstitial->showAttempt(AdEventResult(interstitial.get(), std::nullopt));
    EXPECT_EQ(debug->InterstitialLabel(), "Interstitial Attempt: MAX Interstitial");
    interstitial->showSuccess(AdEventResult(interstitial.get(), std::nullopt));
    EXPECT_EQ(debug->InterstitialLabel(), "Interstitial Success: MAX Interstitial");

    auto banner = MakeAsset<testing::FakeBannerProvider>("banner", 0, true);
    feature->RegisterAdProvider(banner.get());
    // One tap both starts the banners, loading once from the provider just registered, and changes
    // the label.
    Tap(160, 230);
    EXPECT_EQ(debug->BannerLabel(), "Starting Banner Ads");
    EXPECT_EQ(banner->loads, 1);

    debug->ToggleDebug();
    // The same spot as the working tap above, so an unchanged count of 1 can only come from the
    // overlay being switched off.
    Tap(160, 140);
    EXPECT_EQ(interstitial->shows, 1) << "disabled: no buttons";
}

}  // namespace
}  // namespace Quellix::Quvads
