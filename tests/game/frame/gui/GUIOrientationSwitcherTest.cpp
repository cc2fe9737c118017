// The orientation switcher keeps the fitting copy active, and both while
// the turn is announced.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/gui/GUIOrientationSwitcher.h"
#include "tests/support/GuiScene.h"

namespace {

using DravEngine::GUI::GUIOrientationSwitcher;

// Takes one switcher through portrait, landscape and portrait again, while a listener records
// which copies are active at the moment of each announcement. The switcher notices a turn when a
// frame runs, so each resize is followed by a step before anything is checked.
TEST(GUIOrientationSwitcherTest, ATurnAnnouncesItWithBothCopiesActiveThenKeepsTheFittingOne) {
    engine::testing::GuiScene s(1080, 1920);
    engine::GameObject& landscape = s.Box("landscape", {0, 0, 10, 10}).gameObject();
    engine::GameObject& portrait = s.Box("portrait", {0, 0, 10, 10}).gameObject();
    auto& switcher = engine::GameObject::Create("switcher").AddComponent<GUIOrientationSwitcher>();
    switcher._landscapeObject = &landscape;
    switcher._portraitObject = &portrait;
    std::vector<std::string> heard;
    // The active flags are read inside the callback, because one copy is already off again once
    // the step returns.
    switcher.OnOrientationChanged.AddListener([&](bool isLandscape) {
        heard.push_back(std::string(isLandscape ? "landscape" : "portrait") + (landscape.activeSelf() ? " L" : "") +
                        (portrait.activeSelf() ? " P" : ""));
    });

    s.h.Step();  // the first frame only remembers
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(landscape.activeSelf());
    EXPECT_TRUE(portrait.activeSelf());
    EXPECT_FALSE(switcher.IsLandscapeOrientation());

    s.SetScreen(1920, 1080);
    s.h.Step();
    // "L P" means both copies were active during the call; the two checks below see the state
    // after it.
    EXPECT_EQ(heard, std::vector<std::string>{"landscape L P"});
    EXPECT_TRUE(landscape.activeSelf());
    EXPECT_FALSE(portrait.activeSelf());
    // A further frame at the same size must announce nothing.
    s.h.Step();
    EXPECT_EQ(heard.size(), 1u);

    s.SetScreen(1080, 1920);
    s.h.Step();
    EXPECT_EQ(heard.back(), "portrait L P");
    EXPECT_FALSE(landscape.activeSelf());
    EXPECT_TRUE(portrait.activeSelf());
}

}  // namespace
