// The left/right switch: the silent first placement, taps through the
// event system, a switch to the side it stands on, and the handle's glide.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Text.h"
#include "game/frame/gui/GUISwitchToggle.h"
#include "tests/support/GuiScene.h"

namespace {

class GUISwitchToggleTest : public ::testing::Test {
protected:
    GUISwitchToggleTest() : s(400, 200) {
        // The switch 100 x 40 at (100, 100); its ends at x 110 and 190.
        body = &s.Box("switch", {100, 100, 100, 40});
        body->gameObject().AddComponent<engine::Image>();
        left = &s.Box("left", {10, 20, 0, 0}, {0.5f, 0.5f}, body);
        right = &s.Box("right", {90, 20, 0, 0}, {0.5f, 0.5f}, body);
        handle = &s.Box("handle", {10, 20, 20, 20}, {0.5f, 0.5f}, body);
        label = &handle->gameObject().AddComponent<engine::Text>();
        body->gameObject().SetActive(false);  // wakes once its fields are set
        toggle = &body->gameObject().AddComponent<GUISwitchToggle>();
        toggle->_handle = handle;
        toggle->_handleText = label;
        toggle->_leftHandlePosition = left;
        toggle->_rightHandlePosition = right;
        toggle->OnValueChanged.AddListener([this](bool isLeft) { raised.push_back(isLeft); });
    }
    void Wake() {
        body->gameObject().SetActive(true);
        s.ui().Layout();
    }
    float HandleX() const { return handle->position().x; }

    engine::testing::GuiScene s;
    engine::RectTransform* body = nullptr;
    engine::RectTransform* left = nullptr;
    engine::RectTransform* right = nullptr;
    engine::RectTransform* handle = nullptr;
    engine::Text* label = nullptr;
    GUISwitchToggle* toggle = nullptr;
    std::vector<bool> raised;
};

TEST_F(GUISwitchToggleTest, TheFirstSwitchPlacesItOnTheRightSilently) {
    Wake();
    EXPECT_FALSE(toggle->IsLeft());
    EXPECT_EQ(label->text(), "R");
    EXPECT_FLOAT_EQ(HandleX(), right->position().x);
    EXPECT_TRUE(raised.empty());
    // Already right: nothing moves and nothing is raised.
    toggle->Switch(true, true);
    EXPECT_TRUE(raised.empty());
}

TEST_F(GUISwitchToggleTest, ASideChosenBeforeWakingDecides) {
    toggle->SetIsLeft(true);
    Wake();
    EXPECT_TRUE(toggle->IsLeft());
    EXPECT_EQ(label->text(), "L");
    EXPECT_TRUE(raised.empty());
}

TEST_F(GUISwitchToggleTest, ATapFromTheLeftGlidesRightAndRaisesFalse) {
    toggle->SetIsLeft(true);
    Wake();
    const float from = HandleX();
    s.Press({150, 120});
    EXPECT_FALSE(toggle->IsLeft());
    EXPECT_EQ(label->text(), "R");
    EXPECT_EQ(raised, std::vector<bool>{false});
    // The glide: a share of the way each frame, never past the end.
    const float target = right->position().x;
    float previous = from;
    for (int frame = 0; frame < 3; ++frame) {
        s.Release({150, 120});
        EXPECT_GT(HandleX(), previous);
        EXPECT_LT(HandleX(), target);
        previous = HandleX();
    }
    s.h.Step(6000);
    EXPECT_NEAR(HandleX(), target, 1e-3f);
    EXPECT_EQ(raised.size(), 1u);

    // A tap back raises true.
    s.Press({150, 120});
    s.Release({150, 120});
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
}

}  // namespace
