#pragma once
// The phone build's input: the current orientation's joystick steers
// (screen space of the joystick, unit-free), and the three on-screen
// ability buttons press keys. In single player a press reaches
// OnAbilityButtonClicked subscribers before the button's handler returns;
// in multiplayer it is recorded and raised through OnKeyEventDown in the
// manager's next per-frame step.

#include "game/frame/input/GUIOrientationMobileJoystick.h"
#include "game/frame/input/InputManager.h"

namespace Vornak::Input {

class MobileInputManager : public DravEngine::Input::InputManager {
public:
    GUIOrientationMobileJoystick _mobileJoystick;
    float _joystickInputMultiplier = 10.0f;

    // The joystick's input, or `prevDirection` while it gives none.
    engine::Vector2 GetDirectionToCursor(engine::Vector2 prevDirection) override;
    bool TryGetDirectionToCursor(engine::Vector2 prevDirection, engine::Vector2& outputDirection) override;
    // The joystick's magnitude (0 to 1) times the multiplier.
    float GetRadiusToCursor() override;

    void OnFirstAbilityClicked() { InvokeAbilityButtonClickedEvent(KeyEvent::firstAbilityUse); }
    void OnSecondAbilityClicked() { InvokeAbilityButtonClickedEvent(KeyEvent::secondAbilityUse); }
    void OnThirdAbilityClicked() { InvokeAbilityButtonClickedEvent(KeyEvent::thirdAbilityUse); }
    void InvokeAbilityButtonClickedEvent(KeyEvent keyEvent);

private:
    // The current joystick; the null-reference error when the current copy is missing.
    DravEngine::GUI::MobileJoystick& Joystick() const;
};

}  // namespace Vornak::Input
