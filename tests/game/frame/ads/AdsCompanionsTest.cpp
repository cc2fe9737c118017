// The native bridge's event texts and the banner height in canvas units.

#include "game/frame/ads/AdblockChecker.h"
#include "game/frame/ads/AppLovinAdsEventListener.h"
#include "game/frame/ads/BannerSizeHelper.h"

#include "engine/application/ApplicationState.h"
#include "engine/object/GameObject.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vornak::Ads {
namespace {

// A text is matched by the part it contains and by exact case: surrounding characters are ignored,
// while the lowercase form raises nothing. When two known parts occur, as in the third case, just
// one event is raised.
TEST(AdsCompanionsTest, TheFirstMatchingBridgeTextRaisesItsEvent) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    auto& listener = engine::GameObject::Create("Bridge").AddComponent<AppLovinAdsEventListener>();
    std::vector<std::string> raised;
    // The handlers append to one list, so comparing the whole list also catches a second or wrong
    // event.
    listener.OnVideoLoaded.Add([&] { raised.push_back("loaded"); });
    listener.OnVideoLoadFailed.Add([&] { raised.push_back("failed"); });
    listener.OnVideoClosed.Add([&] { raised.push_back("closed"); });
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"LOADEDREWARDED", {"loaded"}},
        {"x_LOADREWARDEDFAILED_y", {"failed"}},
        {"HIDDENREWARDED VIDEOBEGAN", {"closed"}},
        {"VIDEOBEGAN", {}},  // no listener: nothing, and no other event
        {"loadedrewarded", {}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        // The list is shared by the cases, so without this a case would see the events of the one
        // before.
        raised.clear();
        listener.onAppLovinEventReceived(text);
        EXPECT_EQ(raised, expected) << text;
    }
    EXPECT_FALSE(AdblockChecker::Check());
}

// The expected values follow from height * 160 / dpi: up to 720 dp gives 88, above it 78. That
// figure is divided by the canvas's vertical scale and rounded, with halves going to the even
// neighbour.
TEST(AdsCompanionsTest, TheBannerHeightIsThatOfItsDensityClassAndNeverNonFinite) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    auto& canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    auto& helper = engine::GameObject::Create("Banner").AddComponent<BannerSizeHelper>();
    struct Case {
        float dpi;
        int height;
        float scale;
        bool withCanvas;
        std::int32_t expected;
    };
    // Traced: 1440 at 320 dpi is 720 dp, so 88, and a scale of 2 gives 44. 2400 at 480 dpi is 800
    // dp, so 78, and a scale of 4 gives 19.5, rounded to 20. 88 / 176 is 0.5, which goes down to
    // the even 0. A dpi or scale of zero yields 0 instead of a division by zero.
    const std::vector<Case> cases = {
        {320, 1440, 1, false, 88},  // 720 dp: the small class
        {320, 1442, 1, false, 78},  // just over 720 dp
        {160, 720, 1, true, 88},      {480, 2400, 1, true, 78}, {320, 1440, 2, true, 44},
        {320, 1440, 0.8f, true, 110}, {320, 1440, 16, true, 6},  // 5.5: halves to even
        {320, 1440, 176, true, 0},                               // 0.5
        {480, 2400, 4, true, 20},                                // 19.5
        {320, 2400, 0.4f, true, 195},                            // 195
        {0, 1440, 1, true, 0},                                   // no density known
        {320, 1440, 0, true, 0},                                 // a collapsed canvas
    };
    for (const Case& c : cases) {
        h.engine().application().screen().SetResolution(720, c.height);
        h.engine().application().screen().SetDpi(c.dpi);
        // Only y varies, as a height is converted by the vertical scale alone.
        canvas.transform().SetLocalScale({1, c.scale, 1});
        // Without a canvas reference the height is returned undivided. The downcast is valid
        // because the object was created with a RectTransform.
        helper.CanvasRectTransform =
            c.withCanvas ? engine::Ref<engine::RectTransform>(static_cast<engine::RectTransform*>(&canvas.transform()))
                         : engine::Ref<engine::RectTransform>();
        EXPECT_EQ(helper.AndroidBannerHeight(), c.expected) << c.dpi << " " << c.height << " " << c.scale;
        EXPECT_EQ(helper.BannerRect(0).height, static_cast<float>(c.expected));
    }
}

TEST(AdsCompanionsTest, TheBannerSpaceIsCollapsedEveryFrame) {
    engine::testing::HeadlessEngine h;
    engine::Ref<BannerSizeHelper> helper;
    engine::Ref<engine::RectTransform> panel, bannerPanel;
    engine::Ref<engine::CanvasGroup> group;
    // The objects are built as the scene loads, so the references captured here are filled only
    // after Launch.
    h.AddScene("Start", [&](engine::Scene) {
        auto& root = engine::GameObject::Create<engine::RectTransform>("Panel");
        panel = static_cast<engine::RectTransform*>(&root.transform());
        auto& bannerObject = engine::GameObject::Create<engine::RectTransform>("BannerPanel");
        bannerPanel = static_cast<engine::RectTransform*>(&bannerObject.transform());
        group = &root.AddComponent<engine::CanvasGroup>();
        helper = &root.AddComponent<BannerSizeHelper>();
        helper->PanelTransform = panel;
        helper->BannerPanel = bannerPanel;
        helper->_CanvasGroup = group;
    });
    h.Launch();
    // The x values are nonzero so that the check on the panel can tell clearing y alone from
    // clearing the whole offset.
    panel->SetOffsetMax({3, -50});
    bannerPanel->SetOffsetMin({2, -50});
    // Starts nonzero so that the 0 read after the step must have been written by the helper.
    helper->ScreenHeight = 1440;
    h.Step();
    EXPECT_EQ(panel->offsetMax().y, 0.0f);
    EXPECT_EQ(panel->offsetMax().x, 3.0f);
    EXPECT_EQ(bannerPanel->offsetMin().y, 0.0f);
    EXPECT_EQ(helper->ScreenHeight, 0.0f);
    EXPECT_EQ(group->alpha(), 1.0f);

    // With this flag the helper flattens the panel's own size instead: the height goes from 50 to
    // 0 and the width of 100 stays.
    helper->InBannerObject = true;
    panel->SetSizeDelta({100, 50});
    h.Step();
    EXPECT_EQ(panel->sizeDelta(), engine::Vector2(100, 0));

    helper->ScreenHeight = 100;
    // A height equal to the stored one is rejected, while 99 against a stored 100 is accepted.
    EXPECT_FALSE(helper->IsScreenHeightValid(100));
    EXPECT_TRUE(helper->IsScreenHeightValid(99));
}

}  // namespace
}  // namespace Vornak::Ads
