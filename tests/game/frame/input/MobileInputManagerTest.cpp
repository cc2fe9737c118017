// The phone build's input: the current joystick's direction and radius,
// and ability presses delivered at once in single player and at the next
// step in multiplayer.

#include <gtest/gtest.h>

#include <vector>

#include "base/Exceptions.h"
#include "game/frame/analytics/AnalyticsGame.h"
#include "game/frame/events/EventAggregator.h"
#include "game/frame/input/MobileInputManager.h"
#include "tests/support/GuiScene.h"

namespace {

using Vornak::AnalyticsGame;
using Vornak::GameMode;
using Vornak::Events::Aggregators::EventAggregator;
using Vornak::Input::MobileInputManager;
using KeyEvent = MobileInputManager::KeyEvent;
using engine::Vector2;

class MobileInputManagerTest : public ::testing::Test {
protected:
    MobileInputManagerTest() : s(1280, 720) {
        // A ring 200 x 200 centred at (300, 300) on the landscape screen; the portrait copy is
        // missing.
        engine::Image& ring = s.ImageBox("ring", {300, 300, 200, 200}, {0.5f, 0.5f});
        // The knob is a child of the ring, and its box is given in the ring's own coordinates,
        // where (100, 100) is the middle.
        engine::Image& knob = s.ImageBox("knob", {100, 100, 40, 40}, {0.5f, 0.5f}, &ring.transform());
        joystick = &ring.gameObject().AddComponent<DravEngine::GUI::MobileJoystick>();
        joystick->_bgImage = &ring;
        joystick->_joystickKnobImage = &knob;
        manager = &engine::GameObject::Create("input").AddComponent<MobileInputManager>();
        manager->_mobileJoystick._landscapeItem = joystick;
        manager->OnKeyEventDown.Add([this](KeyEvent key) { raisedDown.push_back(key); });
        // The event is static and takes a plain function, so Clicked finds the current fixture's
        // list through the static pointer set below.
        EventAggregator::OnAbilityButtonClicked.Subscribe(&MobileInputManagerTest::Clicked);
        clicked = &clickedKeys;
    }
    ~MobileInputManagerTest() override {
        // The event outlives the fixture. A handler left subscribed would be called in later tests
        // and write through a pointer that is null or belongs to another fixture.
        EventAggregator::OnAbilityButtonClicked.Unsubscribe(&MobileInputManagerTest::Clicked);
        clicked = nullptr;
    }
    static void Clicked(engine::Component* sender, const EventAggregator::CustomEventArgs<KeyEvent>* e) {
        EXPECT_NE(dynamic_cast<MobileInputManager*>(sender), nullptr);
        clicked->push_back(e->value);
    }

    engine::testing::GuiScene s;
    DravEngine::GUI::MobileJoystick* joystick = nullptr;
    MobileInputManager* manager = nullptr;
    std::vector<KeyEvent> raisedDown;
    std::vector<KeyEvent> clickedKeys;
    static inline std::vector<KeyEvent>* clicked = nullptr;
};

TEST_F(MobileInputManagerTest, TheJoystickGivesDirectionAndRadiusAndNothingOnceReleased) {
    const Vector2 previous{0.0f, -1.0f};
    // The ring is 200 high, so its radius is 100, and a press 50 above the centre gives 50 / 100 =
    // 0.5 upwards.
    s.Press({300, 350});  // half the ring up
    Vector2 out;
    EXPECT_TRUE(manager->TryGetDirectionToCursor(previous, out));
    EXPECT_EQ(out, Vector2(0.0f, 0.5f));
    EXPECT_EQ(manager->GetDirectionToCursor(previous), Vector2(0.0f, 0.5f));
    // The radius follows the deflection: the direction's length of 0.5 goes with a radius of 5.
    EXPECT_FLOAT_EQ(manager->GetRadiusToCursor(), 5.0f);
    s.Release({300, 350});
    // After the release the call returns false but still fills the output with the previous
    // direction, so a caller that ignores the result keeps its heading.
    EXPECT_FALSE(manager->TryGetDirectionToCursor(previous, out));
    EXPECT_EQ(out, previous);
    EXPECT_EQ(manager->GetDirectionToCursor(previous), previous);
    EXPECT_EQ(manager->GetRadiusToCursor(), 0.0f);
    // In portrait the current copy is missing.
    s.SetScreen(720, 1280);
    EXPECT_THROW(manager->GetRadiusToCursor(), base::NullReferenceException);
}

TEST_F(MobileInputManagerTest, ASinglePlayerPressIsDeliveredBeforeTheHandlerReturns) {
    // The mode is static state that outlasts a test, so both press tests set their own.
    AnalyticsGame::SetGameMode(GameMode::Unranked);
    manager->OnSecondAbilityClicked();
    EXPECT_EQ(clickedKeys, std::vector<KeyEvent>{KeyEvent::secondAbilityUse});
    // The step shows that the press was not recorded as well: a single player press goes through
    // the aggregator alone, with no second event a frame later.
    s.h.Step();
    EXPECT_TRUE(raisedDown.empty());
}

TEST_F(MobileInputManagerTest, AMultiplayerPressIsRaisedAtTheNextStepOnce) {
    AnalyticsGame::SetGameMode(GameMode::Ranked);
    manager->OnFirstAbilityClicked();
    manager->OnThirdAbilityClicked();
    // The repeated first ability joins the press already waiting, so three clicks give two events
    // in the order of their first clicks.
    manager->OnFirstAbilityClicked();
    EXPECT_TRUE(raisedDown.empty());
    s.h.Step();
    EXPECT_EQ(raisedDown, (std::vector<KeyEvent>{KeyEvent::firstAbilityUse, KeyEvent::thirdAbilityUse}));
    // In this mode the press does not also go through the aggregator.
    EXPECT_TRUE(clickedKeys.empty());
}

}  // namespace
