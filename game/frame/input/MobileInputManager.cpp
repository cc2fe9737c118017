/*
 * Turns the on-screen joystick into a direction and a radius, and routes ability presses by game
 * mode. Each steering query fetches the joystick anew through Joystick(), so a change of
 * orientation takes effect at the next query.
 */
#include "game/frame/input/MobileInputManager.h"

#include "base/Exceptions.h"
#include "game/frame/analytics/AnalyticsGame.h"
#include "game/frame/events/EventAggregator.h"

namespace Vornak::Input {

using Events::Aggregators::EventAggregator;

DravEngine::GUI::MobileJoystick& MobileInputManager::Joystick() const {
    DravEngine::GUI::MobileJoystick* joystick = _mobileJoystick.Get();
    if (joystick == nullptr) throw base::NullReferenceException();
    return *joystick;
}

engine::Vector2 MobileInputManager::GetDirectionToCursor(engine::Vector2 prevDirection) {
    engine::Vector2 direction;
    TryGetDirectionToCursor(prevDirection, direction);
    return direction;
}

bool MobileInputManager::TryGetDirectionToCursor(engine::Vector2 prevDirection, engine::Vector2& outputDirection) {
    const engine::Vector2 input = Joystick().GetInputDirection();
    // Only an input of exactly zero length counts as none; there is no dead zone here, and the
    // input is passed on without being normalised.
    const bool given = input.magnitude() != 0.0f;
    outputDirection = given ? input : prevDirection;
    return given;
}

// Half a tilt with the default multiplier of 10 gives a radius of 5.
float MobileInputManager::GetRadiusToCursor() { return Joystick().GetInputMagnitude() * _joystickInputMultiplier; }

void MobileInputManager::InvokeAbilityButtonClickedEvent(KeyEvent keyEvent) {
    if (AnalyticsGame::IsMultiplayer()) {
        SetKeyDown(keyEvent);
        return;
    }
    EventAggregator::OnAbilityButtonClicked.Force(this, EventAggregator::CustomEventArgs<KeyEvent>(keyEvent));
}

}  // namespace Vornak::Input
