// The on-screen joystick: the worked cases at 150 and 50 pixels through the
// event system, the ring dragged along within the screen's left half (its
// bounds crossed on a narrow screen), release, and the dynamic joystick
// following touches or, in the browser build, the mouse.

#include <gtest/gtest.h>

#include "engine/application/ApplicationSettings.h"
#include "engine/application/RuntimePlatform.h"
#include "game/frame/gui/MobileJoystick.h"
#include "tests/support/GuiScene.h"

namespace {

using DravEngine::GUI::MobileJoystick;
using engine::Vector2;
using Kind = engine::InputEvent::Kind;

engine::testing::HeadlessEngine::Options Platform(engine::RuntimePlatform platform) {
    engine::testing::HeadlessEngine::Options options;
    options.application.platform = platform;
    return options;
}

class MobileJoystickTest : public ::testing::Test {
protected:
    explicit MobileJoystickTest(engine::RuntimePlatform platform = engine::RuntimePlatform::Android)
        : s(1280, 720, Platform(platform)) {}

    // A 600 x 600 panel at the bottom-left; the 200 x 200 ring centred at (400, 300) in it, the
    // knob in the ring.
    MobileJoystick& Make(bool dynamic, bool returns = false) {
        panel = &s.ImageBox("panel", {0, 0, 600, 600}).gameObject();
        engine::Image& ring = s.ImageBox("ring", {400, 300, 200, 200}, {0.5f, 0.5f}, &panel->transform());
        engine::Image& knob = s.ImageBox("knob", {100, 100, 60, 60}, {0.5f, 0.5f}, &ring.transform());
        auto& knobRect = static_cast<engine::RectTransform&>(knob.transform());
        knobRect.SetAnchorMin({0.5f, 0.5f});
        knobRect.SetAnchorMax({0.5f, 0.5f});
        knobRect.SetAnchoredPosition({0, 0});
        ringRect = &static_cast<engine::RectTransform&>(ring.transform());
        knobRect_ = &knobRect;
        engine::GameObject& holder = engine::GameObject::Create("joystick");
        holder.SetActive(false);
        MobileJoystick& joystick = holder.AddComponent<MobileJoystick>();
        joystick._bgImage = &ring;
        joystick._joystickKnobImage = &knob;
        joystick._joystickPanel = panel;
        joystick.dynamicPosition = dynamic;
        joystick.returnsOnInitialPosition = returns;
        // The ring takes the pointer events: the joystick sits on it.
        if (!dynamic) {
            engine::Object::DestroyImmediate(&holder);
            MobileJoystick& onRing = ring.gameObject().AddComponent<MobileJoystick>();
            onRing._bgImage = &ring;
            onRing._joystickKnobImage = &knob;
            onRing._joystickPanel = panel;
            s.ui().Layout();
            return onRing;
        }
        holder.SetActive(true);
        s.ui().Layout();
        return joystick;
    }
    Vector2 Knob() const { return knobRect_->anchoredPosition(); }
    Vector2 Ring() const {
        const engine::Vector3 p = ringRect->position();
        return {p.x, p.y};
    }

    engine::testing::GuiScene s;
    engine::GameObject* panel = nullptr;
    engine::RectTransform* ringRect = nullptr;
    engine::RectTransform* knobRect_ = nullptr;
};

TEST_F(MobileJoystickTest, ThePartsWorkedCasesHoldToTheFloat) {
    MobileJoystick& joystick = Make(false);
    struct Case {
        float dx;
        Vector2 raw;
        Vector2 direction;
        float magnitude;
        Vector2 knob;
        float ringMoves;  // beyond the ring, by the pointer's delta
    };
    const Case cases[] = {
        {150.0f, {1.5f, 0.0f}, {1.0f, 0.0f}, 1.0f, {50.0f, 0.0f}, 150.0f},
        {50.0f, {0.5f, 0.0f}, {0.5f, 0.0f}, 0.5f, {25.0f, 0.0f}, 0.0f},
        {-100.0f, {-1.0f, 0.0f}, {-1.0f, 0.0f}, 1.0f, {-50.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        ringRect->SetPosition({400, 300, 0});
        s.Press({400, 300});  // the ring's centre: nothing yet
        EXPECT_EQ(joystick.GetInputDirection(), Vector2::zero);
        s.Move({400 + c.dx, 300});  // the drag
        EXPECT_EQ(joystick.GetInputDirection(), c.direction);
        EXPECT_EQ(joystick.GetInputMagnitude(), c.magnitude);
        EXPECT_EQ(Knob(), c.knob);
        EXPECT_EQ(Ring(), Vector2(400 + c.ringMoves, 300));
        s.Release({400 + c.dx, 300});
        EXPECT_EQ(joystick.GetInputDirection(), Vector2::zero);
        EXPECT_EQ(joystick.GetInputMagnitude(), 0.0f);
        EXPECT_EQ(Knob(), Vector2::zero);
    }
    // The raw offset of the first case, read at the drag.
    engine::PointerEventData ped;
    ped.position = {550, 300};
    ringRect->SetPosition({400, 300, 0});
    joystick.joystickStaysInFixedPosition = true;
    joystick.OnDrag(ped);
    EXPECT_EQ(joystick.GetInputMagnitude(), 1.0f);  // the raw 1.5, capped
    EXPECT_EQ(Ring(), Vector2(400, 300));
}

TEST_F(MobileJoystickTest, APointerBeyondTheRingDragsItAlongWithinTheLeftHalf) {
    MobileJoystick& joystick = Make(false);
    s.Press({400, 300});
    s.Move({450, 300});  // inside the ring: it stays
    EXPECT_EQ(Ring(), Vector2(400, 300));
    s.Move({550, 300});  // 150 out: the ring moves by the pointer's 100
    EXPECT_EQ(Ring(), Vector2(500, 300));
    EXPECT_EQ(joystick.GetInputDirection(), Vector2(1.0f, 0.0f));
    s.Move({900, 300});  // x at most half the screen (640)
    EXPECT_EQ(Ring(), Vector2(640, 300));
    s.Move({1000, 800});  // y at most the screen's height less the ring's
    EXPECT_EQ(Ring().y, 520.0f);

    joystick.joystickStaysInFixedPosition = true;
    const Vector2 fixed = Ring();
    s.Move({1200, 100});
    EXPECT_EQ(Ring(), fixed);
    s.Release({1200, 100});
}

TEST_F(MobileJoystickTest, OnANarrowScreenTheCrossedBoundsGiveTheLowerOneFirst) {
    s.SetScreen(300, 720);  // half the width (150) is below the ring's width (200)
    MobileJoystick& joystick = Make(false);
    engine::PointerEventData ped;
    struct Case {
        float ringX;
        float dx;
        float expectedX;
    };
    const Case cases[] = {{400, -300, 200}, {400, 0, 150}, {180, 0, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ringX);
        ringRect->SetPosition({c.ringX, 300, 0});
        ped.position = {c.ringX + 150.0f, 300.0f};
        ped.delta = {c.dx, 0.0f};
        joystick.OnDrag(ped);
        EXPECT_EQ(Ring().x, c.expectedX);
    }
}

TEST_F(MobileJoystickTest, TheDynamicJoystickAppearsUnderANewTouchAndFollowsItsFinger) {
    MobileJoystick& joystick = Make(true);
    s.h.Step();
    const engine::Image& ringImage = *ringRect->gameObject().GetComponent<engine::Image>();
    EXPECT_FALSE(ringImage.enabled());  // hidden until a touch
    s.Press({200, 200});
    EXPECT_TRUE(ringImage.enabled());
    EXPECT_EQ(panel->transform().position(), engine::Vector3(200, 200, 0));
    // The panel's corner went to the touch, so the ring's centre is 400 right and 300 up of it.
    s.Move({650, 500});
    EXPECT_EQ(joystick.GetInputDirection(), Vector2(0.5f, 0.0f));
    s.Release({650, 500});
    EXPECT_EQ(joystick.GetInputDirection(), Vector2::zero);
    EXPECT_FALSE(ringImage.enabled());
}

TEST_F(MobileJoystickTest, WithTwoFingersLiftingTheUntrackedOneChangesNothing) {
    MobileJoystick& joystick = Make(true, true);
    s.h.Step();
    s.Press({100, 100}, 3);  // the tracked finger
    s.Add(Kind::PointerDown, {900, 600}, 5);
    s.Add(Kind::PointerMove, {550, 400}, 3);
    s.StepInput();
    EXPECT_EQ(joystick.GetInputDirection(), Vector2(0.5f, 0.0f));
    s.Release({900, 600}, 5);
    EXPECT_EQ(joystick.GetInputDirection(), Vector2(0.5f, 0.0f));
    s.Release({550, 400}, 3);
    EXPECT_EQ(joystick.GetInputDirection(), Vector2::zero);
    // It returns where it was placed.
    EXPECT_EQ(static_cast<engine::RectTransform&>(panel->transform()).anchoredPosition(), Vector2::zero);
}

class MobileJoystickInTheBrowserTest : public MobileJoystickTest {
protected:
    MobileJoystickInTheBrowserTest() : MobileJoystickTest(engine::RuntimePlatform::WebGLPlayer) {}
};

TEST_F(MobileJoystickInTheBrowserTest, TheMouseDrivesItWhileItsButtonIsHeld) {
    MobileJoystick& joystick = Make(true, true);
    s.h.Step();
    s.Press({100, 100});
    s.Move({600, 400});
    EXPECT_EQ(joystick.GetInputDirection(), Vector2(1.0f, 0.0f));
    EXPECT_EQ(joystick.GetInputMagnitude(), 1.0f);
    s.Release({600, 400});
    EXPECT_EQ(joystick.GetInputDirection(), Vector2::zero);
}

}  // namespace
